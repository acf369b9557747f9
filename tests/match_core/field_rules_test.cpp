/*
 * Holds the rules of a match against worked values: points by rule, verdict and word length,
 * coordinates that wrap round a face, the clock's text and bands, and times cut to 32-bit whole
 * numbers. The tests call free functions directly, without an app or shared state, so their order
 * does not matter.
 */
#include "match/field_rules.h"

#include <gtest/gtest.h>
#include <limits>
#include <utility>

using namespace lexidice;

TEST(Scoring, DefaultRuleByLengthBothColumns) {
    struct Row {
        std::size_t length;
        std::int32_t found;
        std::int32_t extra;
    };
    // The rows cover both ends: lengths 1 and 2 earn nothing, the extra column stops growing at 7
    // and the found column at 13, with 20 well past the last step.
    const Row table[] = {{1, 0, 0},           {2, 0, 0},          {3, 1, 3},
                         {4, 5, 30},          {5, 10, 273},       {6, 50, 6834},
                         {7, 100, 26517},     {8, 500, 26517},    {9, 1000, 26517},
                         {10, 5000, 26517},   {11, 10000, 26517}, {12, 50000, 26517},
                         {13, 100000, 26517}, {20, 100000, 26517}};
    for (const Row& r : table) {
        EXPECT_EQ(rulePoints("DEFAULT", u'1', r.length), r.found) << r.length;
        // The verdict for the last word, F, pays the same as 1.
        EXPECT_EQ(rulePoints("DEFAULT", u'F', r.length), r.found) << r.length;
        EXPECT_EQ(rulePoints("DEFAULT", u'2', r.length), r.extra) << r.length;
        EXPECT_EQ(rulePoints("DEFAULT", u'0', r.length), 0);
        EXPECT_EQ(rulePoints("DEFAULT", u'3', r.length), 0);
        EXPECT_EQ(rulePoints("SPEED", u'2', r.length), 0);
        EXPECT_EQ(rulePoints("", u'1', r.length), 0);
    }
}

TEST(Wrapping, AlongAFaceOfFive) {
    // From column 3 to the right: 3, 4, 0, 1; from column 1 to the left: 1, 0, 4, 3.
    EXPECT_EQ(wrapCoord(3 + 2, 5), 0);
    EXPECT_EQ(wrapCoord(3 + 3, 5), 1);
    // 1 - 2 is -1, which a bare remainder would leave negative; it has to come round to 4.
    EXPECT_EQ(wrapCoord(1 - 2, 5), 4);
    EXPECT_EQ(wrapCoord(1 - 3, 5), 3);
    EXPECT_EQ(stepStart(0, -1, 5), 4);
    EXPECT_EQ(stepStart(4, 1, 5), 0);
    EXPECT_EQ(lineDirection(6).dx, -1);
    EXPECT_EQ(lineDirection(6).dy, -1);
}

TEST(Clock, TextsAndTheBandsOfATwoMinuteLimit) {
    EXPECT_EQ(clockText(0), "00:00:00");
    EXPECT_EQ(clockText(300), "00:05:00");
    EXPECT_EQ(clockText(25 * 3600), "1d 01:00");
    // Once days appear the seconds are dropped: the 5 left over here do not show.
    EXPECT_EQ(clockText(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2d 03:04");
    EXPECT_EQ(clockBand(0, 2), ClockBand::Keep);
    // Elapsed time is in seconds and the limit in minutes, so 30 is a quarter of 120. A boundary
    // value still belongs to the earlier band, except at the limit itself.
    EXPECT_EQ(clockBand(30, 2), ClockBand::Far);
    EXPECT_EQ(clockBand(30.5, 2), ClockBand::BeforeMiddle);
    EXPECT_EQ(clockBand(60, 2), ClockBand::BeforeMiddle);
    EXPECT_EQ(clockBand(61, 2), ClockBand::Middle);
    EXPECT_EQ(clockBand(91, 2), ClockBand::NearEnd);
    EXPECT_EQ(clockBand(119.9, 2), ClockBand::NearEnd);
    // Just under the limit must not be rounded up to TimeUp.
    EXPECT_EQ(clockBand(119.999999, 2), ClockBand::NearEnd);
    EXPECT_EQ(clockBand(120, 2), ClockBand::TimeUp);
    // A limit of zero or less never runs out, however long the match lasts.
    EXPECT_EQ(clockBand(1e6, -1), ClockBand::Far);
    EXPECT_EQ(clockBand(1e6, 0), ClockBand::Far);
}

TEST(Record, TimesAsWholeNumbersNeverWrap) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // Converting a double outside the integer's range is undefined in C++, so such values must be
    // clamped first. Fractions are cut towards zero, and NaN becomes 0.
    const std::pair<double, std::int32_t> cases[] = {
        {12.9, 12},
        {-1.0, -1},
        {1e300, most},
        {-1e300, least},
        {std::numeric_limits<double>::infinity(), most},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {2147483647.5, most}};
    for (const auto& [value, whole] : cases) {
        EXPECT_EQ(lexidice::wholeForRecord(value), whole) << value;
    }
}
