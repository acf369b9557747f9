// BridgeCallback: receives one request's answer on the plugin's thread and
// files it in the bridge's table. It keeps the table alive itself instead of
// looking the bridge up by name: the world may only be touched on the main thread.
#pragma once

#include "engine/log.h"
#include "plugin/callback.h"
#include "wait_table.h"

#include <functional>
#include <memory>
#include <string>

namespace lexidice {

class BridgeCallback : public lexidice::plugin::Callback {
public:
    using LogFn = std::function<void(engine::LogLevel, const std::string&)>;

    /// `key` is the key the requester waits on, formed as the requester formed it.
    BridgeCallback(std::shared_ptr<WaitTable> table, std::string key, LogFn log)
        : table_(std::move(table)), key_(std::move(key)), log_(std::move(log)) {}

    void onLoadDB(const std::string& name, lexidice::plugin::DbHandle db) override;
    void onCantOpenDB(const std::string& name, const std::string& error) override;
    void onLoadCursor(const std::string& sql, lexidice::plugin::CursorHandle cur) override;
    void onError(const std::string& error) override;
    void onCloseDB(const std::string& name) override;
    void onInit(const std::string& msg) override;
    void onSQLExec(const std::string& msg) override;

private:
    void fail(const std::string& error);

    std::shared_ptr<WaitTable> table_;
    std::string key_;
    LogFn log_;
};

} // namespace lexidice
