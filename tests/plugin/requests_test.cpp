// Database requests: bound values, opening, the order of requests, closing, errors.
#include "answer_recorder.h"
#include "plugin/cursor.h"

#include <gtest/gtest.h>

namespace lexidice::plugin::test {
namespace {

class RequestsTest : public PluginFixture, public ::testing::Test {};

TEST_F(RequestsTest, BoundValuesAreStoredAndMatchedLiterally) {
    DbHandle db = open(file("names.db"));
    ASSERT_EQ(exec(db, "CREATE TABLE t (nm TEXT)").kind, Answer::sqlExec);
    // Pasted into SQL text, the quote in O'Brien would end the literal early, and the last name
    // would close the statement and start another. As bound values they are plain data.
    const std::vector<std::string> names = {"O'Brien", "100% sure", "a_b", "x'); DROP TABLE t; --"};
    for (const std::string& name : names) {
        const Answer answer = exec(db, "INSERT INTO t (nm) VALUES (?)", {name});
        ASSERT_EQ(answer.kind, Answer::sqlExec) << answer.text;
        EXPECT_EQ(answer.text, "INSERT INTO t (nm) VALUES (?)");
    }
    EXPECT_EQ(column(db, "SELECT nm FROM t ORDER BY rowid"), names);
    for (const std::string& name : names) {
        EXPECT_EQ(count(db, "SELECT count(*) FROM t WHERE nm = ?", {name}), 1) << name;
    }
    // The = operator has no wildcards, so a bound % matches none of the four names; LIKE would
    // match them all.
    EXPECT_EQ(count(db, "SELECT count(*) FROM t WHERE nm = ?", {"%"}), 0);
}

TEST_F(RequestsTest, RefusesRequestsWhoseValuesOrStatementsDoNotFit) {
    DbHandle db = open(file("fit.db"));
    ASSERT_EQ(exec(db, "CREATE TABLE t (v)").kind, Answer::sqlExec);
    struct Case {
        std::string sql;
        std::vector<std::string> args;
        std::string error;
    };
    // The first statement of each case is valid SQL on t, so the refusal comes from the number of
    // values or statements and not from a syntax error.
    const Case cases[] = {
        {"SELECT * FROM t WHERE v = ?", {}, "0 bound values for 1 placeholders"},
        {"SELECT * FROM t", {"x"}, "1 bound values for 0 placeholders"},
        {"INSERT INTO t VALUES (1); DROP TABLE t",
         {},
         "a request carries one statement, this one has more"},
    };
    for (const Case& c : cases) {
        const Answer answer = exec(db, c.sql, c.args);
        EXPECT_EQ(answer.kind, Answer::error) << c.sql;
        EXPECT_EQ(answer.text, c.error) << c.sql;
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 0); // nothing ran, the table is there
}

TEST_F(RequestsTest, ErrorsCarrySqlitesMessage) {
    DbHandle db = open(file("errors.db"));
    ASSERT_EQ(exec(db, "CREATE TABLE u (k TEXT UNIQUE)").kind, Answer::sqlExec);
    ASSERT_EQ(exec(db, "INSERT INTO u VALUES ('a')").kind, Answer::sqlExec);
    struct Case {
        bool isQuery;
        std::string sql;
        std::string error;
    };
    // The first two cases fail while the statement is being prepared, the third only when it runs
    // against the row 'a' inserted above. Both kinds must reach the caller with SQLite's text.
    const Case cases[] = {
        {true, "SELECT * FROM nope", "no such table: nope"},
        {true, "SELEC 1", "near \"SELEC\": syntax error"},
        {false, "INSERT INTO u VALUES ('a')", "UNIQUE constraint failed: u.k"},
    };
    for (const Case& c : cases) {
        const Answer answer = c.isQuery ? query(db, c.sql) : exec(db, c.sql);
        EXPECT_EQ(answer.kind, Answer::error) << c.sql;
        EXPECT_EQ(answer.text, c.error);
    }
}

TEST_F(RequestsTest, OpeningAMissingFileCreatesIt) {
    const auto path = file("A18BF316D640CFF45AAE1FDA11CC52B8");
    // Without this check the one after open() would prove nothing, since the file might have been
    // there already.
    ASSERT_FALSE(std::filesystem::exists(path));
    DbHandle db = open(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    // SQLite accepts a single-quoted string where a name is expected, so this creates a table
    // called matches with a column cs.
    EXPECT_EQ(exec(db, "CREATE TABLE IF NOT EXISTS 'matches'('cs' TEXT UNIQUE)").kind,
              Answer::sqlExec);
}

TEST_F(RequestsTest, OpeningInAMissingFolderAnswersCantOpen) {
    const std::string path = file("missing/records.db").string();
    // SQLite can create a missing file but not a missing folder, so this open fails although the
    // default mode creates files.
    plugin_.opendb(path, {}, answers_);
    const Answer answer = answers_->next();
    EXPECT_EQ(answer.kind, Answer::cantOpenDB);
    // The path comes back in text and the reason separately in openError.
    EXPECT_EQ(answer.text, path);
    EXPECT_EQ(answer.openError, "unable to open database file");
}

TEST_F(RequestsTest, StatementsSentJustBeforeACloseAreCarriedOutFirst) {
    const auto path = file("order.db");
    DbHandle db = open(path);
    ASSERT_EQ(exec(db, "CREATE TABLE t (v INTEGER)").kind, Answer::sqlExec);
    // Sent back to back without waiting, as the records store writes and closes.
    constexpr int kInserts = 50;
    for (int i = 0; i < kInserts; ++i) {
        plugin_.execsql(db, "INSERT INTO t VALUES (?)", {std::to_string(i)}, answers_);
    }
    plugin_.closedb(db, answers_);
    // answers() also keeps what next() has already taken: 1 for the open, 1 for CREATE TABLE, 50
    // inserts and 1 close make 53. The inserts therefore sit at indices 2 to 51 and the close at
    // 52.
    ASSERT_TRUE(answers_->waitFor(2 + kInserts + 1));
    const auto all = answers_->answers();
    for (int i = 0; i < kInserts; ++i) {
        EXPECT_EQ(all[2 + i].kind, Answer::sqlExec);
    }
    EXPECT_EQ(all.back().kind, Answer::closeDB);

    // The insert and close answers were never taken from answers_ with next(), so a new recorder
    // is used to make next() return the answer to the reopen.
    auto reopened = std::make_shared<AnswerRecorder>();
    plugin_.opendb(path.string(), {}, reopened);
    const Answer again = reopened->next();
    ASSERT_EQ(again.kind, Answer::loadDB);
    plugin_.rawquery(again.db, "SELECT count(*) FROM t", {}, reopened);
    const Answer rows = reopened->next();
    ASSERT_EQ(rows.kind, Answer::loadCursor) << rows.text;
    EXPECT_EQ(rows.cursor->getInt(0), kInserts);
}

TEST_F(RequestsTest, ClosingTwiceAnswersTwiceAndLaterRequestsFail) {
    const auto path = file("twice.db");
    DbHandle db = open(path);
    plugin_.closedb(db, answers_);
    plugin_.closedb(db, answers_);
    for (int i = 0; i < 2; ++i) {
        // Both closes are sent before either answer is read. The second finds the database closed
        // already and still answers closeDB with the path, so a caller waiting on it is not left
        // hanging.
        const Answer answer = answers_->next();
        EXPECT_EQ(answer.kind, Answer::closeDB);
        EXPECT_EQ(answer.text, path.string());
    }
    const Answer late = query(db, "SELECT 1");
    EXPECT_EQ(late.kind, Answer::error);
    // The handle still knows its path after the close, and a late request gets an error answer
    // instead of silence.
    EXPECT_EQ(late.text, "database " + path.string() + " is closed");
    EXPECT_EQ(query(nullptr, "SELECT 1").text, "no database given");
}

TEST_F(RequestsTest, AWriteWaitsForAnotherConnectionsLockThenFails) {
    DbHandle first = open(file("locked.db"));
    EXPECT_EQ(count(first, "PRAGMA busy_timeout"), DevicePlugin::kDefaultBusyTimeout.count());
    // Set between the two opens, so the first connection shows the default and the second shows
    // 50. The short wait also keeps the blocked insert below quick.
    plugin_.setBusyTimeout(std::chrono::milliseconds(50));
    DbHandle second = open(file("locked.db"));
    EXPECT_EQ(count(second, "PRAGMA busy_timeout"), 50);

    ASSERT_EQ(exec(first, "CREATE TABLE t (v)").kind, Answer::sqlExec);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write
    // and leave the second connection free to insert.
    ASSERT_EQ(exec(first, "BEGIN IMMEDIATE").kind, Answer::sqlExec);
    const Answer blocked = exec(second, "INSERT INTO t VALUES (1)");
    EXPECT_EQ(blocked.kind, Answer::error);
    EXPECT_EQ(blocked.text, "database is locked");
    ASSERT_EQ(exec(first, "COMMIT").kind, Answer::sqlExec);
    // The same insert now succeeds, which shows that the lock held until COMMIT was the only thing
    // stopping it.
    EXPECT_EQ(exec(second, "INSERT INTO t VALUES (1)").kind, Answer::sqlExec);
}

TEST(PluginShutdown, FinishesEveryRequestSentBeforeIt) {
    ScratchDir dir;
    const std::string path = (dir.path() / "shutdown.db").string();
    auto answers = std::make_shared<AnswerRecorder>();
    {
        DevicePlugin plugin;
        plugin.opendb(path, {}, answers);
        // Only the open is waited for, because its answer carries the handle that the later
        // requests need.
        const Answer opened = answers->next();
        ASSERT_EQ(opened.kind, Answer::loadDB);
        // A null callback asks for no answer, so the test has no way to wait for these requests.
        // Only the plugin's destructor can see them through.
        plugin.execsql(opened.db, "CREATE TABLE t (v)", {}, nullptr);
        for (int i = 0; i < 100; ++i) {
            plugin.execsql(opened.db, "INSERT INTO t VALUES (?)", {std::to_string(i)}, nullptr);
        }
        plugin.closedb(opened.db, nullptr);
    } // destroyed at once, nothing waited for
    // A second plugin on the same file sees only what reached the database. The 100 rows need the
    // table creation and each insert to have been carried out before the first plugin was gone.
    DevicePlugin plugin;
    plugin.opendb(path, {}, answers);
    const Answer reopened = answers->next();
    ASSERT_EQ(reopened.kind, Answer::loadDB);
    plugin.rawquery(reopened.db, "SELECT count(*) FROM t", {}, answers);
    const Answer rows = answers->next();
    ASSERT_EQ(rows.kind, Answer::loadCursor) << rows.text; // "no such table: t" when lost
    EXPECT_EQ(rows.cursor->getInt(0), 100);
}

} // namespace
} // namespace lexidice::plugin::test
