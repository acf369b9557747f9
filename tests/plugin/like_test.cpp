// The connection's like() answers as SQLite's built-in LIKE does, which a second,
// plain connection on the same file still uses.
#include "dictionary_fixture.h"
#include "plugin/cursor.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlcipher/sqlite3.h>

namespace lexidice::plugin::test {
namespace {

// Runs the same SQL on two connections to one encrypted file. builtin_ is opened directly through
// sqlite3 and db_ through the plugin; expected() and actual() turn the results, errors included,
// into lists of strings that can be compared directly.
class LikeTest : public DictionaryFixture {
protected:
    LikeTest() {
        sqlite3_open_v2(path_.c_str(), &builtin_, SQLITE_OPEN_READONLY, nullptr);
        // SQLCipher takes a key written as x'...' in hex as raw key bytes instead of deriving one
        // from a passphrase. The format applies to each byte, so 0a and ff become x'0aff'. The
        // vector from key() is a temporary that lives until the end of this statement, long enough
        // for the join.
        const std::string literal = fmt::format("x'{:02x}'", fmt::join(key(), ""));
        // The key has to be set before the first statement reads the file; opening alone does not
        // read it.
        sqlite3_key(builtin_, literal.data(), static_cast<int>(literal.size()));
        db_ = open(path_, key());
    }
    // sqlite3_close() refuses while statements are open, so expected() finalizes each one it
    // steps.
    ~LikeTest() override { sqlite3_close(builtin_); }

    // Column 0 of every row as text ("NULL" for a null), or "error: " and the message.
    std::vector<std::string> expected(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::string> values;
        // When preparing fails, stmt stays null, so this early return leaves nothing to finalize.
        if (sqlite3_prepare_v2(builtin_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            return {"error: " + std::string(sqlite3_errmsg(builtin_))};
        }
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The pointer belongs to the statement and is valid only until the next step or
            // finalize, so the text is copied into the list at once.
            const auto* text = sqlite3_column_text(stmt, 0);
            values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
        }
        // An error partway discards the rows already gathered, leaving one error entry in the same
        // form as a failed prepare.
        if (rc != SQLITE_DONE) {
            values = {"error: " + std::string(sqlite3_errmsg(builtin_))};
        }
        sqlite3_finalize(stmt);
        return values;
    }

    std::vector<std::string> actual(const std::string& sql) {
        Answer answer = query(db_, sql);
        if (answer.kind != Answer::loadCursor) {
            return {"error: " + answer.text};
        }
        std::vector<std::string> values;
        // The cursor already stands on the first row, so the loop tests before it moves; an empty
        // result gives an empty list.
        for (; !answer.cursor->isAfterLast(); answer.cursor->moveToNext()) {
            values.push_back(answer.cursor->getString(0));
        }
        plugin_.cursorclose(answer.cursor);
        return values;
    }

    sqlite3* builtin_ = nullptr;
    DbHandle db_;
};

TEST_F(LikeTest, SelectsTheSameWordsInTheSameOrder) {
    const char* const patterns[] = {
        "%%%%%",  "%%%%%%%%", "%A_B",   "%a_b",  "CAT",  "cat",   "C_T",   "%CAT%", "_%_",
        "%Z",     "Q%",       "%%_E",   "A%B%C", "%_",   "",      "%",     "____",  "%E_E_",
        "%%%ING", "%[A]%",    "%\xC3%", "XYZZY", "%%Q_", "%O%O%", "_____", "ABC%%",
    };
    // The patterns are pasted between single quotes, which works because none of them contains
    // one.
    for (const char* pattern : patterns) {
        const std::string sql =
            fmt::format("SELECT word FROM WORDS WHERE word LIKE '{}' ORDER BY rowid", pattern);
        EXPECT_EQ(actual(sql), expected(sql)) << pattern;
    }
}

TEST_F(LikeTest, AnswersEveryKindOfValueAsTheBuiltIn) {
    // x, pattern and, where the third is not empty, the escape: SQL expressions.
    const char* const cases[][3] = {
        {"'abc'", "'ABC'", ""},
        {"'ABC'", "'a_c'", ""},
        {"'é'", "'É'", ""},
        {"'éa'", "'__'", ""},
        {"'é'", "'_'", ""},
        {"'aé'", "'%É'", ""},
        {"'xé'", "'%é'", ""},
        {"x'C3'", "'_'", ""},
        {"CAST(x'FF41' AS TEXT)", "'%A'", ""},
        {"CAST(x'C041' AS TEXT)", "'_A'", ""},
        {"CAST(x'80' AS TEXT)", "CAST(x'2580' AS TEXT)", ""},
        {"CAST(x'EDA080' AS TEXT)", "'_'", ""},
        {"12", "'1_'", ""},
        {"1.5", "'%.5'", ""},
        {"NULL", "'%'", ""},
        {"'a'", "NULL", ""},
        {"''", "''", ""},
        {"''", "'%'", ""},
        {"''", "'_'", ""},
        {"'a%'", "'a\\%'", "'\\'"},
        {"'ab'", "'a\\%'", "'\\'"},
        {"'a_'", "'a#_'", "'#'"},
        {"'ab'", "'a#_'", "'#'"},
        {"'a'", "'a#'", "'#'"},
        {"'a%b'", "'%#%%'", "'#'"},
        {"'a'", "'a'", "NULL"},
        {"'a'", "'a'", "'ab'"},
        {"'a'", "'a'", "''"},
        {"'aé'", "'aéé'", "'é'"},
        {"'a%'", "'a%%'", "'%'"},
        {"'abc'", "'a__'", "'_'"},
        {"'a'", "replace(hex(zeroblob(25001)), '0', '%')", ""},
    };
    for (const auto& c : cases) {
        // An empty third entry means no ESCAPE clause at all. An empty escape string is written as
        // two quotes, which is not an empty entry and so does produce a clause.
        const std::string escape = c[2][0] != '\0' ? fmt::format(" ESCAPE {}", c[2]) : "";
        // quote() turns a null result into the text NULL. Without it, actual() would read a null
        // as empty text while expected() wrote NULL.
        const std::string sql = fmt::format("SELECT quote({} LIKE {}{})", c[0], c[1], escape);
        const auto want = expected(sql);
        const auto got = actual(sql);
        if (want.front().starts_with("error: ")) {
            ASSERT_EQ(got.size(), 1u) << sql;
            // The first 7 characters are the "error: " prefix. The plugin's message only has to
            // contain SQLite's, so it may carry more text around it.
            EXPECT_NE(got.front().find(want.front().substr(7)), std::string::npos)
                << sql << ": " << got.front();
        } else {
            EXPECT_EQ(got, want) << sql;
        }
    }
}

TEST_F(LikeTest, APatternFromAColumnIsReadOnEveryRow) {
    const std::string sql = "SELECT quote(w LIKE p) FROM (SELECT 'CAT' AS w, '%T' AS p UNION ALL "
                            "SELECT 'DOG', 'C%' UNION ALL SELECT 'COW', NULL UNION ALL "
                            "SELECT 'CAT', 'c_t')";
    // A pattern kept from the first row would show here: COW against %T answers 0, while its own
    // null pattern must answer NULL.
    EXPECT_EQ(actual(sql), (std::vector<std::string>{"1", "0", "NULL", "1"}));
    EXPECT_EQ(actual(sql), expected(sql));
}

} // namespace
} // namespace lexidice::plugin::test
