#include "bridge_callback.h"

namespace lexidice {

// An open's answer takes the place of an older close's acknowledgement under the same path,
// which would otherwise stand in for it.
void BridgeCallback::onLoadDB(const std::string& name, lexidice::plugin::DbHandle db) {
    table_->addOpenAnswer(name, {std::move(db), std::nullopt});
}

void BridgeCallback::fail(const std::string& error) {
    table_->pushNotice(error);
    // The failure is filed under the request's key, so its requester stops waiting.
    table_->add(key_, {std::monostate{}, error});
}

void BridgeCallback::onCantOpenDB(const std::string& /*name*/, const std::string& error) {
    table_->pushNotice(error);
    table_->addOpenAnswer(key_, {std::monostate{}, error});
}

void BridgeCallback::onLoadCursor(const std::string& /*sql*/, lexidice::plugin::CursorHandle cur) {
    // The plugin answers with the bare statement text; the key carries the bound values too.
    table_->add(key_, {std::move(cur), std::nullopt});
}

void BridgeCallback::onError(const std::string& error) {
    fail(error);
}

void BridgeCallback::onCloseDB(const std::string& name) {
    if (!table_->add(name, {std::monostate{}, std::nullopt})) {
        log_(engine::LogLevel::Info,
             "->>_+" + std::string("an answer for ") + name + " is already in the table");
    }
    log_(engine::LogLevel::Info, name + " has been closed");
}

void BridgeCallback::onInit(const std::string& msg) {
    log_(engine::LogLevel::Info, msg + "____________________________/___/___/");
}

void BridgeCallback::onSQLExec(const std::string& /*msg*/) {
    table_->add(key_, {std::monostate{}, std::nullopt});
}

} // namespace lexidice
