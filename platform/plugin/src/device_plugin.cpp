/*
 * Turns requests into closures that own their arguments and run one at a time on the worker. A
 * query or statement first passes connectionOf(), then goes to runQuery() or runStatement(); a
 * failure is logged and answered with onError, a success goes to the matching callback method. The
 * sinks, the busy timeout and the connections are used without locks because the closures share
 * one thread. cursorclose() is the exception: it bypasses the queue and acts on the caller's
 * thread.
 */
#include "plugin/device_plugin.h"

#include "database.h"
#include "plugin/cursor.h"
#include "statement.h"
#include "worker.h"

#include <fmt/format.h>
#include <utility>

namespace lexidice::plugin {

namespace {

// The checks every request on an open database shares; a failure answers onError.
sqlite3* connectionOf(const DbHandle& db, const CallbackPtr& cb) {
    // Runs inside the queued request, not when it is sent, because a closedb sent earlier may have
    // closed the database in between. The null test must come first, as the next one dereferences
    // the handle. A null result means the error has already been answered, so callers just return.
    if (!db) {
        if (cb) {
            cb->onError("no database given");
        }
        return nullptr;
    }
    if (db->connection() == nullptr) {
        if (cb) {
            cb->onError(fmt::format("database {} is closed", db->name()));
        }
        return nullptr;
    }
    return db->connection();
}

} // namespace

// The handler given to the worker logs through this object, so sinks_ must be built before
// worker_; the declaration order in the class ensures that.
DevicePlugin::DevicePlugin(PluginSinks sinks)
    : sinks_(std::move(sinks)), worker_(std::make_unique<Worker>([this](const char* what) {
          log(LogLevel::error, fmt::format("plugin callback failed: {}", what));
      })) {}

DevicePlugin::~DevicePlugin() {
    // Requests still queued capture this and use its members, so the worker has to finish before
    // any of them is destroyed.
    worker_.reset();
}

void DevicePlugin::log(LogLevel level, std::string line) const {
    // Calling an empty std::function would throw, hence the test.
    if (sinks_.log) {
        sinks_.log(level, std::move(line));
    }
}

void DevicePlugin::PrintString(std::string text) {
    worker_->post([this, text = std::move(text)] {
        if (sinks_.notice) {
            sinks_.notice(text);
        } else {
            log(LogLevel::info, fmt::format("notice: {}", text));
        }
    });
}

void DevicePlugin::cbCopy(std::string label, std::string text) {
    worker_->post([this, label = std::move(label), text = std::move(text)] {
        if (sinks_.clipboard) {
            sinks_.clipboard(label, text);
        } else {
            log(LogLevel::info, fmt::format("clipboard [{}]: {}", label, text));
        }
    });
}

void DevicePlugin::notify(std::string chan_name, std::string chan_desc, std::string title,
                          std::string content) {
    // The line is put together on the calling thread; only the finished text travels to the
    // worker.
    worker_->post([this, line = fmt::format("notify on {} ({}): {}: {}", chan_name, chan_desc,
                                            title, content)] { log(LogLevel::info, line); });
}

void DevicePlugin::setalarm() {
    worker_->post([this] { log(LogLevel::info, "setalarm"); });
}

void DevicePlugin::init(CallbackPtr cb) {
    worker_->post([this, cb = std::move(cb)] {
        std::string version;
        sqlite3* db = nullptr;
        // An in-memory database is enough to ask for the version and leaves no file behind.
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, "PRAGMA cipher_version",
                [](void* out, int n, char** values, char**) {
                    if (n > 0 && values[0] != nullptr) {
                        *static_cast<std::string*>(out) = values[0];
                    }
                    return 0;
                },
                &version, nullptr);
        }
        // Called whether or not the open succeeded: SQLite can hand out a handle even for a failed
        // open, and closing null does nothing.
        sqlite3_close(db);
        if (version.empty()) {
            log(LogLevel::error, "the database library has no cipher");
            if (cb) {
                cb->onError("the database library has no cipher");
            }
            return;
        }
        const std::string msg =
            fmt::format("SQLCipher {} on SQLite {} ready", version, sqlite3_libversion());
        log(LogLevel::info, msg);
        if (cb) {
            cb->onInit(msg);
        }
    });
}

void DevicePlugin::opendb(std::string dbname, std::vector<std::uint8_t> sezam, CallbackPtr cb,
                          OpenMode mode) {
    // The closure is mutable because Database::open() takes the key by non-const reference and
    // wipes it in place.
    worker_->post([this, dbname = std::move(dbname), sezam = std::move(sezam), cb = std::move(cb),
                   mode]() mutable {
        const bool keyed = !sezam.empty();
        std::string error;
        // busyTimeout_ is read when the request runs, so a setBusyTimeout() sent before this
        // opendb() already counts.
        DbHandle db = Database::open(dbname, sezam, busyTimeout_, error, mode);
        if (!db) {
            log(LogLevel::warning, fmt::format("cannot open {}: {}", dbname, error));
            if (cb) {
                cb->onCantOpenDB(dbname, error);
            }
            return;
        }
        log(LogLevel::info, fmt::format("opened {}{}{}", dbname, keyed ? " with its key" : "",
                                        mode == OpenMode::ReadOnly ? " for reading" : ""));
        // The callback receives the only reference. Without a callback the handle dies with this
        // closure, and its destructor closes the connection again.
        if (cb) {
            cb->onLoadDB(dbname, std::move(db));
        }
    });
}

void DevicePlugin::rawquery(DbHandle db, std::string sql, std::vector<std::string> args,
                            CallbackPtr cb) {
    worker_->post([this, db = std::move(db), sql = std::move(sql), args = std::move(args),
                   cb = std::move(cb)] {
        sqlite3* connection = connectionOf(db, cb);
        if (connection == nullptr) {
            return;
        }
        CursorHandle cursor;
        if (auto failure = runQuery(connection, sql, args, cursor)) {
            // The statement text is logged, the bound arguments are not.
            log(LogLevel::warning, fmt::format("query failed: {} [{}]", *failure, sql));
            if (cb) {
                cb->onError(*failure);
            }
            return;
        }
        if (cb) {
            cb->onLoadCursor(sql, std::move(cursor));
        }
    });
}

void DevicePlugin::execsql(DbHandle db, std::string sql, std::vector<std::string> args,
                           CallbackPtr cb) {
    worker_->post([this, db = std::move(db), sql = std::move(sql), args = std::move(args),
                   cb = std::move(cb)] {
        sqlite3* connection = connectionOf(db, cb);
        if (connection == nullptr) {
            return;
        }
        if (auto failure = runStatement(connection, sql, args)) {
            log(LogLevel::warning, fmt::format("statement failed: {} [{}]", *failure, sql));
            if (cb) {
                cb->onError(*failure);
            }
            return;
        }
        if (cb) {
            cb->onSQLExec(sql);
        }
    });
}

void DevicePlugin::cursorclose(const CursorHandle& cursor) {
    // Takes effect ahead of requests still queued. The cursor has no lock, so no other thread may
    // be reading it during this call.
    if (cursor) {
        cursor->close();
    }
}

void DevicePlugin::closedb(DbHandle db, CallbackPtr cb) {
    worker_->post([this, db = std::move(db), cb = std::move(cb)] {
        if (!db) {
            if (cb) {
                cb->onError("no database given");
            }
            return;
        }
        // A repeated close skips this block but is still answered, since the name outlives the
        // connection. Other holders of the handle may remain; their later queries and statements
        // find a null connection and get the closed error.
        if (db->connection() != nullptr) {
            db->close();
            log(LogLevel::info, fmt::format("closed {}", db->name()));
        }
        if (cb) {
            cb->onCloseDB(db->name());
        }
    });
}

void DevicePlugin::setSeed(DbHandle db, std::uint64_t seed) {
    worker_->post([this, db = std::move(db), seed] {
        // There is no callback here, so a missing or closed database shows only in the log.
        if (!db || db->connection() == nullptr) {
            log(LogLevel::warning, "setSeed on a database that is not open");
            return;
        }
        // Each random() call advances the generator, so two identical shuffles after one setSeed()
        // generally differ; to repeat an order, send the same seed again before the query.
        db->seed(seed);
    });
}

void DevicePlugin::setBusyTimeout(std::chrono::milliseconds timeout) {
    // Connections already open keep their old wait, because the value is handed to SQLite once, at
    // open.
    worker_->post([this, timeout] { busyTimeout_ = timeout; });
}

} // namespace lexidice::plugin
