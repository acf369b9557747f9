/*
 * Sends each request to the App's device plugin along with a BridgeCallback that shares this
 * object's answer table and knows the key to file under. The plugin's thread fills the table
 * through that callback, while the requester polls it by key or blocks in waitBlocking. Notices
 * and clipboard texts wait in tables too, until update carries them out on the main thread.
 */
#include "android_caller.h"

#include "bridge_callback.h"
#include "device_link.h"
#include "engine/app.h"
#include "engine/services.h"

#include <nlohmann/json.hpp>

namespace lexidice {

AndroidCaller::AndroidCaller() : table_(std::make_shared<WaitTable>()) {}

// A copy (a cloned object) gets a table of its own; the plugin is the App's.
AndroidCaller::AndroidCaller(const AndroidCaller& other)
    : engine::ComponentOf<AndroidCaller>(other), table_(std::make_shared<WaitTable>()) {}

AndroidCaller::~AndroidCaller() = default;

// Called for its side effect: deviceLink makes the App's link here if none was provided, instead
// of at the first request.
void AndroidCaller::awake() {
    plugin();
}

lexidice::plugin::DevicePlugin& AndroidCaller::plugin() {
    return *deviceLink(app()).plugin;
}

void AndroidCaller::update() {
    // Failed requests leave their notices in this object's table; the plugin's own notices and
    // copies land in the link's inbox.
    for (WaitTable* box : {table_.get(), deviceLink(app()).inbox.get()}) {
        for (auto& text : box->takeNotices()) {
            app().log().info(text);
            app().services().showNotice(text, 2.5);
        }
        for (auto& text : box->takeClipboard()) {
            app().services().setClipboard(text);
        }
    }
}

// For example, the values {"a", "b"} append ["a","b"] to the statement, while the single value
// {"a,b"} appends ["a,b"].
std::string AndroidCaller::keyFor(const std::string& sql, const std::vector<std::string>& args) {
    if (args.empty()) {
        return sql;
    }
    // JSON quoting makes the values' boundaries unambiguous whatever they hold.
    return sql + "\n-- bound: " + nlohmann::json(args).dump();
}

void AndroidCaller::Toast(const std::string& tstr) {
    plugin().PrintString(tstr);
}

void AndroidCaller::cbCopy(const std::string& label, const std::string& tstr) {
    plugin().cbCopy(label, tstr);
}

void AndroidCaller::notify(const std::string& chan_name, const std::string& chan_desc,
                           const std::string& title, const std::string& content) {
    plugin().notify(chan_name, chan_desc, title, content);
}

void AndroidCaller::setalarm() {
    plugin().setalarm();
}

namespace {
// The log is captured by reference, so it must outlive every callback still held by the plugin.
BridgeCallback::LogFn logTo(engine::Log& log) {
    return [&log](engine::LogLevel level, const std::string& line) { log.write(level, line); };
}
} // namespace

void AndroidCaller::opendb(const std::string& dbname, std::vector<std::uint8_t> sezam,
                           lexidice::plugin::OpenMode mode) {
    plugin().opendb(dbname, std::move(sezam),
                    std::make_shared<BridgeCallback>(table_, dbname, logTo(app().log())), mode);
}

std::string AndroidCaller::rawquery(const lexidice::plugin::DbHandle& db, const std::string& sql,
                                    const std::vector<std::string>& args) {
    // The callback and the caller get the same key text. Repeating a statement with equal values
    // gives an equal key, so two such requests under way cannot be told apart.
    std::string key = keyFor(sql, args);
    plugin().rawquery(db, sql, args,
                      std::make_shared<BridgeCallback>(table_, key, logTo(app().log())));
    return key;
}

std::string AndroidCaller::execsql(const lexidice::plugin::DbHandle& db, const std::string& sql,
                                   const std::vector<std::string>& args) {
    std::string key = keyFor(sql, args);
    plugin().execsql(db, sql, args,
                     std::make_shared<BridgeCallback>(table_, key, logTo(app().log())));
    return key;
}

void AndroidCaller::InitSQLCipher() {
    // Success is only logged by onInit, so there is no answer to wait for.
    plugin().init(std::make_shared<BridgeCallback>(table_, std::string(), logTo(app().log())));
}

void AndroidCaller::closecursor(const lexidice::plugin::CursorHandle& cursor) {
    if (cursor) {
        plugin().cursorclose(cursor);
    }
}

void AndroidCaller::closedb(const lexidice::plugin::DbHandle& db) {
    plugin().closedb(db,
                     std::make_shared<BridgeCallback>(table_, std::string(), logTo(app().log())));
}

void AndroidCaller::setSeed(const lexidice::plugin::DbHandle& db, std::uint64_t seed) {
    plugin().setSeed(db, seed);
}

void AndroidCaller::pdnotifier() {
    startTask(editdb());
}

engine::Task AndroidCaller::editdb() {
    co_await engine::NextFrame{};
}

PluginAnswer AndroidCaller::waitBlocking(const std::string& key,
                                         std::chrono::milliseconds timeout) {
    // A timeout's failure is returned but not stored; an answer arriving later is still filed
    // under the key.
    if (auto answer = table_->waitFor(key, timeout)) {
        return *answer;
    }
    std::string why = "no answer from the device plugin for a request in time";
    app().log().error(why);
    return {std::monostate{}, why};
}

} // namespace lexidice
