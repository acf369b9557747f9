// Task: a resumable step-by-step job (C++20 coroutine) owned by a component.
//
//     Task wait_until_loaded() {
//         while (!loaded) co_await NextFrame{};
//     }
//
// A task waits with `co_await NextFrame{}`, `co_await Seconds{0.1}`,
// `co_await EndOfFrame{}`, `co_await WaitUntil{pred}`, or awaits another Task,
// which then runs inside it. The scheduler resumes it in the frame's task phase
// (end-of-frame waits after drawing). An exception that leaves a task is logged
// and ends that task only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;
struct TaskEntry;

using TaskId = std::uint64_t;

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a task from another task runs it as a sub-step of the caller.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

private:
    friend class Scheduler;
    Handle handle_;
};

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

/// Resumes in the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame whose game time has advanced by at least `seconds`.
struct Seconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first task phase in which `condition` holds (tested once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
