// The answers of the device plugin's database requests.
#pragma once

#include "plugin/handles.h"

#include <memory>
#include <string>

namespace lexidice::plugin {

/// Receives the answer to one request. Every method runs on the plugin's worker thread;
/// an exception thrown from one is logged and the worker goes on with the next request.
class Callback {
public:
    virtual ~Callback() = default;

    /// `name` is the path given to opendb; `db` stays valid until closedb is sent for it.
    virtual void onLoadDB(const std::string& name, DbHandle db) = 0;
    /// `error` is SQLite's message for the failed open or key check.
    virtual void onCantOpenDB(const std::string& name, const std::string& error) = 0;
    /// `sql` is the statement text as sent; `cur` stands on its first row. After this call
    /// returns the plugin never touches the cursor again.
    virtual void onLoadCursor(const std::string& sql, CursorHandle cur) = 0;
    /// `error` is SQLite's message (or the plugin's, for a closed or missing database).
    virtual void onError(const std::string& error) = 0;
    /// `name` is the path the database was opened with; sent again for a repeated close.
    virtual void onCloseDB(const std::string& name) = 0;
    virtual void onInit(const std::string& msg) = 0;
    /// `msg` is the statement text that was carried out.
    virtual void onSQLExec(const std::string& msg) = 0;
};

using CallbackPtr = std::shared_ptr<Callback>;

} // namespace lexidice::plugin
