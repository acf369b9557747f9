// The dictionary resource built by tools/mkdict.
#include "dictionary_fixture.h"

namespace lexidice::plugin::test {
namespace {

using DictionaryTest = DictionaryFixture;

TEST_F(DictionaryTest, HoldsManyUpperCaseWordsOfThreeLettersOrMoreOnce) {
    DbHandle db = open(path_, key());
    EXPECT_GT(count(db, "SELECT count(*) FROM WORDS"), 50000);
    // GLOB is case-sensitive: anything but A-Z (lower case, apostrophes, accents) shows.
    EXPECT_EQ(
        count(db, "SELECT count(*) FROM WORDS WHERE word GLOB '*[^A-Z]*' OR length(word) < 3"), 0);
    // count(DISTINCT word) skips nulls while count(*) does not, so a difference of 0 rules out
    // null words as well as repeated ones.
    EXPECT_EQ(count(db, "SELECT count(*) - count(DISTINCT word) FROM WORDS"), 0);
}

TEST_F(DictionaryTest, AnswersTheLookupsOfTheGame) {
    DbHandle db = open(path_, key());
    struct Case {
        const char* word;
        int found;
    };
    const Case cases[] = {
        {"CAT", 1},   {"zebra", 1}, // the traced-word lookup is a case-insensitive like
        {"IT", 0},                  // too short to be laid
        {"AARON", 0},               // a proper name only
        {"ISN'T", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count(db, "SELECT count(*) FROM WORDS WHERE word like ?", {c.word}), c.found)
            << c.word;
    }
    // The pattern asks for A, then any one character, then B at the end of the word. The random
    // order does not matter, since each row is checked by itself.
    const auto words =
        column(db, "SELECT word from WORDS where (word like '%A_B' and (length(word) <=5)) "
                   "order by random()");
    EXPECT_FALSE(words.empty());
    for (const std::string& word : words) {
        EXPECT_LE(word.size(), 5u);
        // A match has at least three characters, so size() - 3 cannot wrap below zero. For GARB it
        // is 4 - 3 = 1, the index of the A.
        EXPECT_EQ(word.substr(word.size() - 3, 1), "A") << word;
    }
}

TEST_F(DictionaryTest, DoesNotOpenWithoutItsKey) {
    for (const auto& wrong : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(32, 0)}) {
        plugin_.opendb(path_.string(), wrong, answers_);
        const Answer answer = answers_->next();
        EXPECT_EQ(answer.kind, Answer::cantOpenDB) << wrong.size();
        // A wrong key makes the first page decrypt to something without a valid database header,
        // so the failure carries SQLite's message for a file that is no database.
        EXPECT_EQ(answer.openError, "file is encrypted or is not a database");
    }
}

TEST_F(DictionaryTest, OpensForReadingOnlyWithoutWritingOrCreatingAFile) {
    plugin_.opendb(path_.string(), key(), answers_, OpenMode::ReadOnly);
    const Answer opened = answers_->next();
    ASSERT_EQ(opened.kind, Answer::loadDB) << opened.openError;
    // Reading has to work first, so that the refused insert below is due to the open mode and not
    // to a failed open.
    EXPECT_GT(count(opened.db, "SELECT count(*) FROM WORDS WHERE word like 'CAT'"), 0);
    const Answer write = exec(opened.db, "INSERT INTO WORDS (word) VALUES ('QQQ')");
    EXPECT_EQ(write.kind, Answer::error);
    EXPECT_EQ(write.text, "attempt to write a readonly database");

    const std::filesystem::path absent = file("absent.dat");
    plugin_.opendb(absent.string(), key(), answers_, OpenMode::ReadOnly);
    EXPECT_EQ(answers_->next().kind, Answer::cantOpenDB);
    // A failed open alone would not show that nothing was left on disk, so the path is checked as
    // well.
    EXPECT_FALSE(std::filesystem::exists(absent));
}

} // namespace
} // namespace lexidice::plugin::test
