// AndroidCaller: the one place where the game talks to the device plugin. It
// lives on the persistent object "settings" for the whole run and holds only its
// answer table; the plugin is the App's (persistent/device_link.h). Requests return
// at once; each answer arrives on the plugin's thread and is stored in the
// table `waiticks` under the request's key, where the requester finds it.
//
//     std::string key = ac.rawquery(db, "select ... where name = ?", {name});
//     while (!ac.waiticks().contains(key)) co_await engine::NextFrame{};
//     auto answer = ac.waiticks().get(key);   // failed() when the request failed
#pragma once

#include "engine/component.h"
#include "plugin/device_plugin.h"
#include "wait_table.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lexidice {

class AndroidCaller : public engine::ComponentOf<AndroidCaller> {
public:
    static constexpr const char* kTypeName = "AndroidCaller";

    AndroidCaller();
    AndroidCaller(const AndroidCaller& other);
    ~AndroidCaller() override;

    void awake() override;
    void update() override;

    /// The key under which a query's or statement's answer is stored: the text
    /// alone without bound values, else the text and the values in an
    /// unambiguous encoding, so two requests differing in a value never share one.
    static std::string keyFor(const std::string& sql, const std::vector<std::string>& args);

    WaitTable& waiticks() { return *table_; }

    void Toast(const std::string& tstr);
    void cbCopy(const std::string& label, const std::string& tstr);
    void notify(const std::string& chan_name, const std::string& chan_desc,
                const std::string& title, const std::string& content);
    void setalarm();
    /// Answer key: `dbname`.
    void opendb(const std::string& dbname, std::vector<std::uint8_t> sezam,
                lexidice::plugin::OpenMode mode = lexidice::plugin::OpenMode::ReadWrite);
    /// Returns the answer's key.
    std::string rawquery(const lexidice::plugin::DbHandle& db, const std::string& sql,
                         const std::vector<std::string>& args = {});
    /// Returns the answer's key.
    std::string execsql(const lexidice::plugin::DbHandle& db, const std::string& sql,
                        const std::vector<std::string>& args = {});
    void InitSQLCipher();
    void closecursor(const lexidice::plugin::CursorHandle& cursor);
    /// Answer key: the path the database was opened with.
    void closedb(const lexidice::plugin::DbHandle& db);
    /// Makes `order by random()` on this database repeat for the same seed.
    void setSeed(const lexidice::plugin::DbHandle& db, std::uint64_t seed);
    /// Starts the task `editdb`, which waits one frame and ends.
    void pdnotifier();

    /// For plain (non-task) callers: blocks until the key's answer is in.
    /// A request that never answers ends the wait after `timeout` with a failure.
    PluginAnswer waitBlocking(const std::string& key,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// The App's device plugin (DeviceLink).
    lexidice::plugin::DevicePlugin& plugin();

private:
    engine::Task editdb();

    std::shared_ptr<WaitTable> table_;
};

} // namespace lexidice
