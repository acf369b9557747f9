// A Callback that records every answer and lets a test wait for them, never forever.
#pragma once

#include "log_capture.h"
#include "plugin/callback.h"
#include "plugin/device_plugin.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace lexidice::plugin::test {

struct Answer {
    enum Kind { loadDB, cantOpenDB, loadCursor, error, closeDB, init, sqlExec } kind;
    std::string text;      // name, sql or message
    std::string openError; // onCantOpenDB only
    DbHandle db;
    CursorHandle cursor;
};

class AnswerRecorder : public Callback {
public:
    void onLoadDB(const std::string& name, DbHandle db) override;
    void onCantOpenDB(const std::string& name, const std::string& error) override;
    void onLoadCursor(const std::string& sql, CursorHandle cur) override;
    void onError(const std::string& error) override;
    void onCloseDB(const std::string& name) override;
    void onInit(const std::string& msg) override;
    void onSQLExec(const std::string& msg) override;

    /// Waits until `count` answers have come in all; false after the timeout.
    bool waitFor(std::size_t count, std::chrono::seconds timeout = std::chrono::seconds(20));
    /// Waits for one more answer than were seen so far and returns it (kind error with
    /// text "timeout" when none came).
    Answer next();
    std::vector<Answer> answers();

private:
    void add(Answer answer);

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Answer> answers_;
    std::size_t taken_ = 0;
};

/// A folder of its own for one test, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A plugin with a recorder, a scratch folder and the usual request-and-wait steps.
/// Members are destroyed plugin first, so its last requests finish before the folder goes.
class PluginFixture {
protected:
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    /// Opens and waits; fails the test when the open is refused.
    DbHandle open(const std::filesystem::path& path, std::vector<std::uint8_t> key = {});
    Answer exec(const DbHandle& db, const std::string& sql, std::vector<std::string> args = {});
    Answer query(const DbHandle& db, const std::string& sql, std::vector<std::string> args = {});
    /// Column 0 of every row, in order.
    std::vector<std::string> column(const DbHandle& db, const std::string& sql,
                                    std::vector<std::string> args = {});
    /// Column 0 of the first row, as a number.
    int count(const DbHandle& db, const std::string& sql, std::vector<std::string> args = {});
    /// Returns once every request sent before it has been carried out.
    void drain();

    ScratchDir dir_;
    LogCapture log_;
    std::shared_ptr<AnswerRecorder> answers_ = std::make_shared<AnswerRecorder>();
    DevicePlugin plugin_{log_.sinks()};
};

} // namespace lexidice::plugin::test
