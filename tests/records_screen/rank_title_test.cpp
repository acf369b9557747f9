// Rank titles and the card numbers.
#include "records/rank_title.h"

#include <gtest/gtest.h>
#include <limits>

using namespace lexidice;

// Checks how averages and a match count become a title, and how numbers are written on the cards.
// The title joins words for size, errors, care and experience, each closed by a space; a word may
// be absent, as for sizes below 3. Many rows sit at the edge of a step, such as 1023 matches for
// "OLD SAGE" and 1024 for "ROBOT".
TEST(RankTitle, WordsFollowTheScales) {
    struct Case {
        float size, errors, letters;
        int matches;
        const char* title;
    };
    const Case cases[] = {
        {5, 0, 45, 3, "NORMAL UNERRING NEGLIGENT NEWCOMER "},
        {3.5f, 1, 10, 2, "TINY ERRING UNFOCUSED NEWCOMER "}, // the one replaced title
        {3.5f, 4, 10, 2, "TINY WIMP UNFOCUSED NEWCOMER "},
        {4, 6, 50, 4, "SMALL HASTY DECENT BEGINNER "},
        {7, 9, 240, 16, "BIG INACCURATE METICULOUS YOUNGSTER "},
        {10, 15, 1, 63, "GREAT ERRING UNFOCUSED JOURNEYMAN "},
        {2, 0, 1, 1023, "UNERRING UNFOCUSED OLD SAGE "}, // below 3: no size word
        {5, 0, 0.25f * 150, 1024, "NORMAL UNERRING UNFOCUSED ROBOT "},
        {6.9f, 2, 100, 127, "NORMAL UNERRING NEGLIGENT MASTER "},
        {9.99f, 14.9f, 200, 255, "BIG INACCURATE NEGLIGENT PROFESSIONAL "},
        {5, 0, 100, 511, "NORMAL UNERRING DECENT SAGE "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rankTitle(c.size, c.errors, c.letters, c.matches), c.title) << c.title;
    }
}

// NaN compares false with any number, so it needs a defined outcome of its own.
TEST(RankTitle, UndefinedAveragesGiveErringAndNoCareWord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(rankTitle(5, nan, nan, 3), "NORMAL ERRING NEWCOMER ");
}

// Halves move away from zero on both sides: 2.5 gives 3 and -1234.5 gives -1,235.
TEST(RankTitle, NumbersHaveGroupSeparatorsAndRoundHalfAway) {
    EXPECT_EQ(groupedNumber(0), "0");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1,000");
    EXPECT_EQ(groupedNumber(10500200), "10,500,200");
    EXPECT_EQ(groupedNumber(2.5), "3");
    EXPECT_EQ(groupedNumber(2.49), "2");
    EXPECT_EQ(groupedNumber(-1234.5), "-1,235");
}
