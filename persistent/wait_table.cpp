/*
 * Passes plugin answers and texts between threads under one mutex. Adding an answer wakes the
 * callers blocked in waitFor; reading one returns a copy and leaves the entry, so it stays until
 * it is erased, cleared or replaced. Notices and clipboard texts are queued apart from the answers
 * and taken in batches.
 */
#include "wait_table.h"

#include <utility>
#include <variant>

namespace lexidice {

bool WaitTable::add(const std::string& key, PluginAnswer answer) {
    {
        std::lock_guard lock(mutex_);
        if (!entries_.emplace(key, std::move(answer)).second) {
            return false;
        }
    }
    // Notified after the lock is released, so a woken waiter doesn't at once block on the mutex.
    changed_.notify_all();
    return true;
}

namespace {

bool isAcknowledgement(const PluginAnswer& a) {
    // A failed answer may hold no handle either, so the error is tested too; otherwise a failure
    // could pass for an acknowledgement.
    return !a.failed() && std::holds_alternative<std::monostate>(a.handle);
}

} // namespace

bool WaitTable::addOpenAnswer(const std::string& key, PluginAnswer answer) {
    {
        std::lock_guard lock(mutex_);
        // The answer is copied in, not moved, because it is still needed below when an
        // acknowledgement has to be replaced.
        auto [it, added] = entries_.try_emplace(key, answer);
        if (!added) {
            if (!isAcknowledgement(it->second)) {
                return false;
            }
            it->second = std::move(answer);
        }
    }
    changed_.notify_all();
    return true;
}

bool WaitTable::eraseAcknowledgement(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end() || !isAcknowledgement(it->second)) {
        return false;
    }
    entries_.erase(it);
    return true;
}

bool WaitTable::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entries_.count(key) > 0;
}

std::optional<PluginAnswer> WaitTable::get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    // Returned by value, as a reference into the map could be invalidated by another thread once
    // the lock is gone.
    return it->second;
}

void WaitTable::erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

void WaitTable::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t WaitTable::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<PluginAnswer> WaitTable::waitFor(const std::string& key,
                                               std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting and after each wake-up, so a key already present
    // returns at once and an answer for another key doesn't end the wait.
    if (!changed_.wait_for(lock, timeout, [&] { return entries_.count(key) > 0; })) {
        return std::nullopt;
    }
    return entries_.at(key);
}

void WaitTable::pushNotice(std::string text) {
    std::lock_guard lock(mutex_);
    // No notification is sent, since waitFor watches only the answers.
    notices_.push_back(std::move(text));
}

void WaitTable::pushClipboard(std::string text) {
    std::lock_guard lock(mutex_);
    clipboard_.push_back(std::move(text));
}

std::vector<std::string> WaitTable::takeClipboard() {
    std::lock_guard lock(mutex_);
    // Hands over the whole list and leaves an empty one in a single locked step, so no text is
    // delivered twice or dropped between the two.
    return std::exchange(clipboard_, {});
}

std::vector<std::string> WaitTable::takeNotices() {
    std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
}

} // namespace lexidice
