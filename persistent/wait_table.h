// WaitTable: the bridge's table of plugin answers (`waiticks`), keyed by the
// request. The plugin's thread adds answers; the main thread tests, takes and
// clears them. One lock guards every use.
#pragma once

#include "plugin/handles.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lexidice {

/// One answer: a handle (database, cursor, or nothing for an acknowledgement),
/// or the failure of the request, so that a waiter never waits for an answer
/// that cannot come.
struct PluginAnswer {
    lexidice::plugin::Handle handle;
    std::optional<std::string> error;
    bool failed() const { return error.has_value(); }
};

class WaitTable {
public:
    /// Adds `key` → `answer`; false, leaving the older entry, when the key is present.
    bool add(const std::string& key, PluginAnswer answer);
    /// Adds the answer to an open of the database file `key`. A close acknowledgement standing
    /// under that path is older (the plugin answers in the order of the requests), so the open's
    /// answer takes its place; any other entry stays, and then false.
    bool addOpenAnswer(const std::string& key, PluginAnswer answer);
    /// Removes the entry of `key` when it is a close acknowledgement (no handle, no error); true
    /// when it did. An opener that finds one there goes on waiting for its own answer.
    bool eraseAcknowledgement(const std::string& key);
    bool contains(const std::string& key) const;
    std::optional<PluginAnswer> get(const std::string& key) const;
    void clear();
    /// Removes the entry of `key`, if any (a stale answer that would block a later add).
    void erase(const std::string& key);
    size_t size() const;
    /// Blocks until `key` is present or `timeout` passes (for plain, non-task callers).
    std::optional<PluginAnswer> waitFor(const std::string& key,
                                        std::chrono::milliseconds timeout) const;

    /// Notices and clipboard copies raised on the plugin's thread, carried out
    /// later on the main thread, which owns the screen and the clipboard.
    void pushNotice(std::string text);
    void pushClipboard(std::string text);
    std::vector<std::string> takeNotices();
    std::vector<std::string> takeClipboard();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, PluginAnswer> entries_;
    std::vector<std::string> notices_;
    std::vector<std::string> clipboard_;
};

} // namespace lexidice
