// The device plugin: SQLCipher databases behind asynchronous requests, plus the few
// device services the game asks for (notices, clipboard, notifications, alarms).
//
// Every request is queued and carried out on the plugin's one worker thread, strictly
// in the order sent, whichever database it names; so a statement sent just before a
// closedb runs before the close. Answers come through the request's Callback on that
// thread. A null callback is allowed where the answer is not wanted.
#pragma once

#include "plugin/callback.h"
#include "plugin/handles.h"
#include "plugin/plugin_sinks.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lexidice::plugin {

class Worker;

/// How opendb opens a file: for reading and writing, creating it when absent, or only for
/// reading an existing file (one in a folder the game cannot write, such as its installed
/// resources); then every write fails and nothing is created next to it.
enum class OpenMode { ReadWrite, ReadOnly };

class DevicePlugin {
public:
    /// How long a statement waits for another connection's lock before it fails.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2500};

    explicit DevicePlugin(PluginSinks sinks = {});
    /// Carries out every request already sent, then stops the worker: nothing sent is lost.
    ~DevicePlugin();
    DevicePlugin(const DevicePlugin&) = delete;
    DevicePlugin& operator=(const DevicePlugin&) = delete;

    /// Passes `text` to the notice sink.
    void PrintString(std::string text);
    /// Passes `text` to the clipboard sink under `label`.
    void cbCopy(std::string label, std::string text);
    /// Only logged: the desktop has no notification channel.
    void notify(std::string chan_name, std::string chan_desc, std::string title,
                std::string content);
    /// Only logged.
    void setalarm();

    /// Prepares the database library; answers onInit with the cipher's version.
    void init(CallbackPtr cb);
    /// Opens `dbname`, creating the file when absent (ReadWrite). `sezam` empty opens without a
    /// key; 32 bytes are the raw cipher key (no key derivation). The key is wiped after use
    /// and never logged. Answers onLoadDB or onCantOpenDB.
    void opendb(std::string dbname, std::vector<std::uint8_t> sezam, CallbackPtr cb,
                OpenMode mode = OpenMode::ReadWrite);
    /// Runs one query with `args` bound in order to its placeholders (as text).
    /// Answers onLoadCursor(sql, cursor) or onError.
    void rawquery(DbHandle db, std::string sql, std::vector<std::string> args, CallbackPtr cb);
    /// Carries out one statement with `args` bound as in rawquery. Answers onSQLExec(sql)
    /// or onError.
    void execsql(DbHandle db, std::string sql, std::vector<std::string> args, CallbackPtr cb);
    /// Frees the cursor's rows at once, on the calling thread (it holds no database
    /// resources). The cursor must not be read afterwards.
    void cursorclose(const CursorHandle& cursor);
    /// Closes `db` after every request sent before it. Answers onCloseDB(name), also
    /// when the database was already closed.
    void closedb(DbHandle db, CallbackPtr cb);
    /// Reseeds the connection's SQL function random(), which replaces SQLite's own, so
    /// that `order by random()` gives the same order for the same seed and the same
    /// requests. Takes effect for the requests sent after it.
    void setSeed(DbHandle db, std::uint64_t seed);
    /// The lock wait of the databases opened after this request (kDefaultBusyTimeout until
    /// then); zero fails at once.
    void setBusyTimeout(std::chrono::milliseconds timeout);

private:
    void log(LogLevel level, std::string line) const;

    PluginSinks sinks_;
    std::chrono::milliseconds busyTimeout_ = kDefaultBusyTimeout; // read and set on the worker
    std::unique_ptr<Worker> worker_; // last member: stopped first, while sinks_ still live
};

} // namespace lexidice::plugin
