// Cursors as the callers walk them: standing on the first row, rows in statement order,
// SQLite's conversions, and reads outside the rows failing with a message.
#include "answer_recorder.h"
#include "plugin/cursor.h"

#include <gtest/gtest.h>

namespace lexidice::plugin::test {
namespace {

class CursorTest : public PluginFixture, public ::testing::Test {
protected:
    // The PluginFixture base is constructed before this member, so file() and open() are ready to
    // call here. googletest builds a new fixture object for each test, so no test shares its
    // handle with another.
    DbHandle db_ = open(file("cursor.db"));
};

TEST_F(CursorTest, EmptyResultStandsPastTheEndAtOnce) {
    ASSERT_EQ(exec(db_, "CREATE TABLE t (v TEXT)").kind, Answer::sqlExec);
    const Answer answer = query(db_, "SELECT v FROM t");
    ASSERT_EQ(answer.kind, Answer::loadCursor) << answer.text;
    EXPECT_EQ(answer.text, "SELECT v FROM t");
    // With no rows there is no first row to stand on, so the end is reported without any
    // moveToNext(). Column 0 does exist in the result, so the throw below comes from the missing
    // row.
    EXPECT_TRUE(answer.cursor->isAfterLast());
    EXPECT_EQ(answer.cursor->getCount(), 0);
    EXPECT_THROW(answer.cursor->getString(0), CursorError);
}

TEST_F(CursorTest, StandsOnTheFirstRowAndWalksInStatementOrder) {
    ASSERT_EQ(exec(db_, "CREATE TABLE t (k INTEGER, v TEXT)").kind, Answer::sqlExec);
    ASSERT_EQ(exec(db_, "INSERT INTO t VALUES (3, 'c'), (1, 'a'), (2, 'b')").kind, Answer::sqlExec);
    const Answer answer = query(db_, "SELECT count(*) FROM t");
    ASSERT_EQ(answer.kind, Answer::loadCursor);
    EXPECT_EQ(answer.cursor->getInt(0), 3); // aggregates are read without a move
    // The keys go in as 3, 1, 2, so storage order would read c, a, b. Only the statement's own
    // order gives c, b, a.
    EXPECT_EQ(column(db_, "SELECT v FROM t ORDER BY k DESC"),
              (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(CursorTest, ConvertsEachValueAsSqliteDoes) {
    struct Case {
        const char* expr;
        std::string text;
        std::int32_t integer;
        float real;
    };
    // Text converts by its leading numeric part: '12abc' gives 12, ' 3.5' skips the space and
    // gives 3 as an integer, and 'WORD' has no such part and gives 0. NULL reads as empty text and
    // zero.
    const Case cases[] = {
        {"7", "7", 7, 7.0f},
        {"2.5", "2.5", 2, 2.5f},
        {"'12abc'", "12abc", 12, 12.0f},
        {"' 3.5'", " 3.5", 3, 3.5f},
        {"'WORD'", "WORD", 0, 0.0f},
        {"NULL", "", 0, 0.0f},
        {"4294967297", "4294967297", 1, 4294967297.0f}, // getInt keeps the low 32 bits
    };
    for (const Case& c : cases) {
        const Answer answer = query(db_, std::string("SELECT ") + c.expr);
        ASSERT_EQ(answer.kind, Answer::loadCursor) << c.expr;
        EXPECT_EQ(answer.cursor->getString(0), c.text) << c.expr;
        EXPECT_EQ(answer.cursor->getInt(0), c.integer) << c.expr;
        // A float has a 24-bit significand, so 4294967297 rounds to 4294967296. The literal in the
        // table rounds the same way, so the comparison holds.
        EXPECT_FLOAT_EQ(answer.cursor->getFloat(0), c.real) << c.expr;
    }
}

TEST_F(CursorTest, NumbersMadeIntoTextOnReadMatchSqlitesOwnText) {
    // Column 1 is SQLite's own text of column 0, taken while the statement ran.
    const char* const numbers[] = {"0",
                                   "-9223372036854775808",
                                   "9223372036854775807",
                                   "1.0",
                                   "0.1",
                                   "-2.5e-7",
                                   "1e300",
                                   "123456789012345.0",
                                   "1e15",
                                   "-0.0",
                                   "9007199254740993.0",
                                   "3.0e-320"};
    for (const char* n : numbers) {
        // The literal is pasted in three times, so column 0 stays a number for the cursor to
        // format. Column 2 only serves the failure message, telling whether SQLite took the
        // literal as integer or real.
        const Answer answer =
            query(db_, std::string("SELECT ") + n + ", CAST(" + n + " AS TEXT), typeof(" + n + ")");
        ASSERT_EQ(answer.kind, Answer::loadCursor) << n;
        EXPECT_EQ(answer.cursor->getString(0), answer.cursor->getString(1))
            << n << " (" << answer.cursor->getString(2) << ")";
    }
}

/// One cell read as text, integer and real.
struct Read {
    std::string text;
    std::int32_t integer;
    float real;
    // Compares all three members, the floats exactly. That holds for the values used here, as 2.75
    // and small whole numbers have exact binary forms.
    friend bool operator==(const Read&, const Read&) = default;
};

TEST_F(CursorTest, ACellReadsTheSameAsEveryTypeInAnyOrder) {
    // The column has no declared type, so SQLite applies no conversion on insert, and each row
    // keeps the text, integer, null, real or blob it was given.
    ASSERT_EQ(exec(db_, "CREATE TABLE t (v)").kind, Answer::sqlExec);
    ASSERT_EQ(
        exec(db_, "INSERT INTO t VALUES ('12abc'), (42), (NULL), (2.75), (x'3731'), ('WORD')").kind,
        Answer::sqlExec);
    // Listed in insertion order, which ORDER BY rowid reproduces. The blob x'3731' holds the bytes
    // of the characters 7 and 1, so it reads as the text 71 and the number 71.
    const std::vector<Read> expected = {{"12abc", 12, 12.0f}, {"42", 42, 42.0f}, {"", 0, 0.0f},
                                        {"2.75", 2, 2.75f},   {"71", 71, 71.0f}, {"WORD", 0, 0.0f}};
    // Selecting v twice gives two cells with the same value in one row, so each can have a
    // different first read.
    const Answer answer = query(db_, "SELECT v, v FROM t ORDER BY rowid");
    ASSERT_EQ(answer.kind, Answer::loadCursor) << answer.text;
    Cursor& c = *answer.cursor;
    ASSERT_EQ(c.getCount(), static_cast<int>(expected.size()));
    for (const Read& want : expected) {
        // Numbers first on one column, text first on the other, then each again.
        const Read numbersFirst{"", c.getInt(0), c.getFloat(0)};
        // Items in a braced initializer are evaluated left to right, so getString() really runs
        // before getInt(). Ordinary function arguments would give no such guarantee.
        const Read textFirst{c.getString(1), c.getInt(1), c.getFloat(1)};
        const Read again{c.getString(0), c.getInt(0), c.getFloat(0)};
        EXPECT_EQ(textFirst, want) << want.text;
        EXPECT_EQ(again, want) << want.text;
        // numbersFirst was built with an empty text, so comparing the whole struct would fail on
        // rows such as '12abc'.
        EXPECT_EQ(numbersFirst.integer, want.integer) << want.text;
        EXPECT_EQ(c.getString(1), want.text);
        c.moveToNext();
    }
    EXPECT_TRUE(c.isAfterLast());
}

TEST_F(CursorTest, OutlivesItsStatementAndItsDatabase) {
    ASSERT_EQ(exec(db_, "CREATE TABLE t (w TEXT, n INTEGER)").kind, Answer::sqlExec);
    ASSERT_EQ(exec(db_, "INSERT INTO t VALUES ('alpha', 1), ('beta', 2)").kind, Answer::sqlExec);
    const Answer answer = query(db_, "SELECT w, n FROM t ORDER BY n");
    ASSERT_EQ(answer.kind, Answer::loadCursor);
    plugin_.closedb(db_, answers_);
    // Taking the closeDB answer first puts the close before the reads. The row beta is first
    // visited after it, so the cursor must hold its rows itself.
    ASSERT_EQ(answers_->next().kind, Answer::closeDB);
    Cursor& c = *answer.cursor;
    EXPECT_EQ(c.getString(0), "alpha");
    c.moveToNext();
    EXPECT_EQ(c.getString(0), "beta");
    EXPECT_EQ(c.getInt(1), 2);
    EXPECT_FALSE(c.moveToNext());
}

TEST_F(CursorTest, ReadsOutsideTheRowsThrowWithAMessage) {
    const Answer answer = query(db_, "SELECT 'only'");
    ASSERT_EQ(answer.kind, Answer::loadCursor);
    Cursor& cursor = *answer.cursor;
    EXPECT_THROW(cursor.getString(1), CursorError);
    EXPECT_FALSE(cursor.moveToNext());
    EXPECT_FALSE(cursor.moveToNext()); // stays past the end
    EXPECT_TRUE(cursor.isAfterLast());
    try {
        cursor.getString(0);
        FAIL() << "read past the last row";
    } catch (const CursorError& e) {
        // Rows count from 0, so the position just past a single row is 1. Two moves were made, and
        // the message still says row 1, so the second did not advance the position.
        EXPECT_STREQ(e.what(), "row 1 requested, the cursor has 1 rows");
    }
    plugin_.cursorclose(answer.cursor);
    // Past the end isAfterLast() simply answers true; after cursorclose() even this call, which
    // reads no cell, throws.
    EXPECT_THROW(cursor.isAfterLast(), CursorError);
}

} // namespace
} // namespace lexidice::plugin::test
