/*
 * Turns the plugin's callbacks into a list of answers that a test can wait for in order of
 * arrival. Each callback packs its arguments into an Answer and appends it under the mutex, which
 * wakes any waiter. The fixture's helpers send one request and then take one answer, so a request
 * whose answer is never taken shifts what later helpers receive.
 */
#include "answer_recorder.h"

#include "plugin/cursor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

namespace lexidice::plugin::test {

void AnswerRecorder::onLoadDB(const std::string& name, DbHandle db) {
    add({Answer::loadDB, name, {}, std::move(db), {}});
}
void AnswerRecorder::onCantOpenDB(const std::string& name, const std::string& error) {
    add({Answer::cantOpenDB, name, error, {}, {}});
}
void AnswerRecorder::onLoadCursor(const std::string& sql, CursorHandle cur) {
    add({Answer::loadCursor, sql, {}, {}, std::move(cur)});
}
// The message goes into the text field; only a refused open fills the separate error field.
void AnswerRecorder::onError(const std::string& error) {
    add({Answer::error, error, {}, {}, {}});
}
void AnswerRecorder::onCloseDB(const std::string& name) {
    add({Answer::closeDB, name, {}, {}, {}});
}
void AnswerRecorder::onInit(const std::string& msg) {
    add({Answer::init, msg, {}, {}, {}});
}
void AnswerRecorder::onSQLExec(const std::string& msg) {
    add({Answer::sqlExec, msg, {}, {}, {}});
}

void AnswerRecorder::add(Answer answer) {
    {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    arrived_.notify_all();
}

bool AnswerRecorder::waitFor(std::size_t count, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before sleeping, so answers that arrived earlier count and no
    // wake-up is missed.
    return arrived_.wait_for(lock, timeout, [&] { return answers_.size() >= count; });
}

Answer AnswerRecorder::next() {
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        // The place is claimed before the wait, so a timeout uses it up too: if the third answer
        // times out, the next call waits for a fourth.
        index = taken_++;
    }
    if (!waitFor(index + 1)) {
        return {Answer::error, "timeout", {}, {}, {}};
    }
    std::lock_guard lock(mutex_);
    // Returned as a copy made under the lock, since a later append may move the vector's storage.
    return answers_[index];
}

std::vector<Answer> AnswerRecorder::answers() {
    std::lock_guard lock(mutex_);
    return answers_;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates folders
    // within one.
    path_ = std::filesystem::temp_directory_path() /
            ("lexidice-plugin-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

DbHandle PluginFixture::open(const std::filesystem::path& path, std::vector<std::uint8_t> key) {
    plugin_.opendb(path.string(), std::move(key), answers_);
    Answer answer = answers_->next();
    EXPECT_EQ(answer.kind, Answer::loadDB) << answer.text << " " << answer.openError;
    return answer.db;
}

Answer PluginFixture::exec(const DbHandle& db, const std::string& sql,
                           std::vector<std::string> args) {
    plugin_.execsql(db, sql, std::move(args), answers_);
    return answers_->next();
}

Answer PluginFixture::query(const DbHandle& db, const std::string& sql,
                            std::vector<std::string> args) {
    plugin_.rawquery(db, sql, std::move(args), answers_);
    return answers_->next();
}

std::vector<std::string> PluginFixture::column(const DbHandle& db, const std::string& sql,
                                               std::vector<std::string> args) {
    Answer answer = query(db, sql, std::move(args));
    EXPECT_EQ(answer.kind, Answer::loadCursor) << answer.text;
    std::vector<std::string> values;
    if (answer.cursor) {
        for (; !answer.cursor->isAfterLast(); answer.cursor->moveToNext()) {
            values.push_back(answer.cursor->getString(0));
        }
        // Closing takes no recorder, so it adds no answer that a later call would have to take.
        plugin_.cursorclose(answer.cursor);
    }
    return values;
}

int PluginFixture::count(const DbHandle& db, const std::string& sql,
                         std::vector<std::string> args) {
    const auto values = column(db, sql, std::move(args));
    EXPECT_EQ(values.size(), 1u) << sql;
    // No rows gives -1, which no row count can equal, instead of reading a missing element.
    return values.empty() ? -1 : std::stoi(values.front());
}

void PluginFixture::drain() {
    // Requests run in order, so the init's answer comes after everything sent before it.
    auto marker = std::make_shared<AnswerRecorder>();
    plugin_.init(marker);
    ASSERT_TRUE(marker->waitFor(1));
}

} // namespace lexidice::plugin::test
