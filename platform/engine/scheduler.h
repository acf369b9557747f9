// Scheduler: runs the tasks of one App. Owned by the App; only the main thread uses it.
#pragma once

#include "task.h"

#include <functional>
#include <list>
#include <string>

namespace engine {

class Clock;
class Component;
class Log;

struct TaskEntry {
    TaskId id = 0;
    Component* owner = nullptr;
    Task root;
    std::coroutine_handle<> current; // innermost suspended coroutine of this task
    Scheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    std::uint64_t readyFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool cancelled = false;
};

class Scheduler {
public:
    Scheduler(Clock& clock, Log& log) : clock_(clock), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `task` for `owner` (may be null for tasks of the application itself)
    /// and runs its first step at once.
    TaskId start(Component* owner, Task task);
    void stop(TaskId id);
    void stopOwner(const Component* owner);
    void stopAll();

    /// The frame's task phase: resumes every task whose wait is over.
    void runTaskPhase();
    /// After drawing: resumes every task waiting for the end of the frame.
    void runEndOfFramePhase();

    size_t count() const;
    bool isRunning(TaskId id) const;

    // Used by the awaiters.
    void suspendFor(TaskEntry& entry, std::coroutine_handle<> h, WaitKind kind, double seconds);
    void suspendUntil(TaskEntry& entry, std::coroutine_handle<> h, std::function<bool()> condition);

private:
    void resume(TaskEntry& entry);
    void finishIfDone(TaskEntry& entry);
    void reap();
    void runPhase(bool endOfFrame);

    Clock& clock_;
    Log& log_;
    std::list<TaskEntry> entries_;
    TaskId nextId_ = 1;
    bool inEndOfFrame_ = false;
    int busy_ = 0;
};

} // namespace engine
