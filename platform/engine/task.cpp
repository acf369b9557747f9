/*
 * Passes control between nested coroutines and hands their waits to the scheduler. Awaiting a Task
 * gives it the parent's entry and jumps straight into it; when it finishes, its final awaiter
 * jumps back to the parent. The wait types reach the scheduler through that shared entry but pass
 * their own handle, so a wait deep inside sub-tasks resumes exactly there.
 */
#include "task.h"

#include "scheduler.h"

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A sub-task hands control back to the task that awaited it.
    if (auto next = h.promise().continuation) {
        return next;
    }
    // An outermost task has no continuation, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    auto& promise = handle_.promise();
    // Set before the sub-task first runs, because its first wait dereferences entry.
    promise.entry = parent.promise().entry;
    promise.continuation = parent;
    return handle_;
}

void Task::await_resume() const {
    if (handle_ && handle_.promise().error) {
        // A sub-task's stored exception surfaces at the parent's co_await.
        std::rethrow_exception(handle_.promise().error);
    }
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    auto* entry = h.promise().entry;
    entry->scheduler->suspendFor(*entry, h, WaitKind::NextFrame, 0.0);
}

void Seconds::await_suspend(Task::Handle h) const noexcept {
    auto* entry = h.promise().entry;
    entry->scheduler->suspendFor(*entry, h, WaitKind::Seconds, seconds);
}

void EndOfFrame::await_suspend(Task::Handle h) const noexcept {
    auto* entry = h.promise().entry;
    entry->scheduler->suspendFor(*entry, h, WaitKind::EndOfFrame, 0.0);
}

void WaitUntil::await_suspend(Task::Handle h) noexcept {
    auto* entry = h.promise().entry;
    entry->scheduler->suspendUntil(*entry, h, std::move(condition));
}

} // namespace engine
