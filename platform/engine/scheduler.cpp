/*
 * Runs coroutine tasks in steps. A task runs until an awaiter calls suspendFor or suspendUntil,
 * which note in its entry what it waits for, and a later phase resumes it once that wait is over.
 * Stopping or finishing only marks an entry as cancelled; reap erases it when busy_ is back to 0.
 * Entries live in a std::list because promises and the running phase hold pointers to them, which
 * must survive other tasks being added.
 */
#include "scheduler.h"

#include "clock.h"
#include "component.h"
#include "log.h"

#include <cassert>
#include <exception>
#include <vector>

namespace engine {

Scheduler::~Scheduler() {
    // Destroys the coroutine frames while the scheduler's other members still exist.
    entries_.clear();
}

TaskId Scheduler::start(Component* owner, Task task) {
    assert(task.valid() && "start a task made by calling a coroutine");
    auto& entry = entries_.emplace_back();
    entry.id = nextId_++;
    entry.owner = owner;
    entry.scheduler = this;
    entry.root = std::move(task);
    // Gives the coroutine a way back to its entry, so this must be set before the first resume.
    entry.root.handle_.promise().entry = &entry;
    entry.current = entry.root.handle_;
    // Copied now because finishIfDone may erase the entry when the first step already ends the
    // task.
    const TaskId id = entry.id;
    resume(entry);
    finishIfDone(entry);
    return id;
}

void Scheduler::resume(TaskEntry& entry) {
    // Cleared before the step so that finishIfDone can tell whether the task registered a new
    // wait.
    entry.wait = WaitKind::None;
    entry.running = true;
    // A count, not a flag, since a running task may start another and so nest a resume inside this
    // one.
    ++busy_;
    auto h = std::exchange(entry.current, {});
    h.resume();
    --busy_;
    entry.running = false;
}

void Scheduler::finishIfDone(TaskEntry& entry) {
    if (!entry.root.done()) {
        if (entry.wait == WaitKind::None && !entry.cancelled) {
            // Suspended on something that is not one of our waits: it could never resume.
            log_.error("task suspended outside the scheduler's waits; ended");
            entry.cancelled = true;
        }
        if (!entry.cancelled) {
            return;
        }
    }
    if (entry.root.done()) {
        // An exception that left the task is logged here and goes no further, so one failing task
        // does not end the phase for the others.
        if (auto error = entry.root.handle_.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log_.errorf("task failed: {}", e.what());
            } catch (...) {
                log_.error("task failed with an unknown exception");
            }
        }
    }
    entry.cancelled = true;
    reap();
}

void Scheduler::reap() {
    // Entries may only go when no task is running and no phase holds pointers to them.
    if (busy_ > 0) {
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->cancelled && !it->running) {
            it = entries_.erase(it); // destroys the coroutine frames
        } else {
            ++it;
        }
    }
}

void Scheduler::suspendFor(TaskEntry& entry, std::coroutine_handle<> h, WaitKind kind,
                           double seconds) {
    entry.current = h;
    entry.wait = kind;
    entry.resumeAt = clock_.time() + seconds;
    // Whatever the wait, a task steps at most once per phase.
    entry.readyFrame = clock_.frameCount() + 1;
    // A wait for the frame's end made in the task phase of frame 7 is ready in frame 7, as that
    // phase is still to come. Made during the end phase itself it keeps 8, or it would be due in
    // the same frame again.
    if (kind == WaitKind::EndOfFrame && !inEndOfFrame_) {
        entry.readyFrame = clock_.frameCount();
    }
}

void Scheduler::suspendUntil(TaskEntry& entry, std::coroutine_handle<> h,
                             std::function<bool()> condition) {
    suspendFor(entry, h, WaitKind::Until, 0.0);
    entry.condition = std::move(condition);
}

void Scheduler::runPhase(bool endOfFrame) {
    inEndOfFrame_ = endOfFrame;
    // Held for the whole phase, so the pointers in due stay valid even when tasks end or are
    // stopped; the reap at the end erases them.
    ++busy_;
    // Collected before any task runs, so tasks started during the phase are not stepped a second
    // time by it.
    std::vector<TaskEntry*> due;
    const auto frame = clock_.frameCount();
    for (auto& entry : entries_) {
        if (entry.cancelled || entry.readyFrame > frame) {
            continue;
        }
        const bool isEnd = entry.wait == WaitKind::EndOfFrame;
        if (isEnd == endOfFrame) {
            due.push_back(&entry);
        }
    }
    for (TaskEntry* entry : due) {
        if (entry->cancelled) {
            continue; // stopped by a task that ran before it in this phase
        }
        // The small slack absorbs rounding: ten steps of 0.1 add up to just under 1.0 in a double,
        // and a wait of 1 s should not cost another frame for that.
        if (entry->wait == WaitKind::Seconds && clock_.time() + 1e-9 < entry->resumeAt) {
            continue;
        }
        if (entry->wait == WaitKind::Until) {
            bool ready = false;
            try {
                ready = entry->condition();
            } catch (const std::exception& e) {
                log_.errorf("task failed: {}", e.what());
                entry->cancelled = true;
                continue;
            }
            if (!ready) {
                continue;
            }
            // Releases what the condition captured before the task goes on.
            entry->condition = nullptr;
        }
        resume(*entry);
        finishIfDone(*entry);
    }
    inEndOfFrame_ = false;
    --busy_;
    reap();
}

void Scheduler::runTaskPhase() {
    runPhase(false);
}
void Scheduler::runEndOfFramePhase() {
    runPhase(true);
}

void Scheduler::stop(TaskId id) {
    for (auto& entry : entries_) {
        if (entry.id == id) {
            // A task that stops itself is only marked: it runs on to its next suspension, and its
            // frame is destroyed after that.
            entry.cancelled = true;
        }
    }
    reap();
}

void Scheduler::stopOwner(const Component* owner) {
    for (auto& entry : entries_) {
        if (entry.owner == owner) {
            entry.cancelled = true;
        }
    }
    reap();
}

void Scheduler::stopAll() {
    for (auto& entry : entries_) {
        entry.cancelled = true;
    }
    reap();
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (const auto& entry : entries_) {
        // Cancelled entries may linger until reap can run, so they are left out.
        n += entry.cancelled ? 0 : 1;
    }
    return n;
}

bool Scheduler::isRunning(TaskId id) const {
    for (const auto& entry : entries_) {
        if (entry.id == id && !entry.cancelled) {
            return true;
        }
    }
    return false;
}

} // namespace engine
