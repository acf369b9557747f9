// The lines of the records list: numbering, error and time colours, durations, places.
#include "persistent/record_lines.h"

#include <gtest/gtest.h>

using namespace lexidice;

// The padding width is the number of digits in the count: 100 entries give "001", 12 give "01" and
// 3 stay bare. A count of zero gives an empty string, without even a newline.
TEST(RecordLines, NumbersArePaddedToTheCountsDigitsAndCountDownWhenAsked) {
    EXPECT_EQ(recordNumberLines(0, true), "");
    EXPECT_EQ(recordNumberLines(3, false), "3\n2\n1\n");
    const std::string up = recordNumberLines(100, true);
    EXPECT_EQ(up.substr(0, 8), "001\n002\n");
    EXPECT_EQ(up.substr(up.size() - 4), "100\n");
    const std::string down = recordNumberLines(100, false);
    EXPECT_EQ(down.substr(0, 4), "100\n");
    EXPECT_EQ(down.substr(down.size() - 4), "001\n");
    EXPECT_EQ(recordNumberLines(12, true).substr(0, 3), "01\n");
}

// Reaching the limit already counts as red, so 3 of 3 is red. A limit of -1 drops both the limit
// and the colour tag.
TEST(RecordLines, ErrorsAgainstTheirLimit) {
    EXPECT_EQ(errorLine(3, 3), "<color='red'>3/3</color>\n");
    EXPECT_EQ(errorLine(2, 3), "<color='green'>2/3</color>\n");
    EXPECT_EQ(errorLine(5, -1), "5\n");
}

// The time is in seconds and the limit in minutes. The comparison needs the fraction: 31 of 120 s
// is 25.8 %, which a whole-number percentage would cut to 25 and leave in the green band.
TEST(RecordLines, TimeBandsTakeTheLowerBandAtTheirBounds) {
    struct Case {
        int tim, tlm;
        const char* colour;
    };
    // A limit of 2 minutes: 30 s is 25 %, 60 s 50 %, 90 s 75 %.
    const Case cases[] = {{1, 2, "#32DA0AFF"}, {30, 2, "#32DA0AFF"}, {31, 2, "yellow"},
                          {60, 2, "yellow"},   {61, 2, "orange"},    {90, 2, "orange"},
                          {91, 2, "red"},      {120, 2, "red"},      {500, 2, "red"},
                          {0, 2, "#32DA0AFF"}};
    for (const Case& c : cases) {
        const std::string line = timeLine(c.tim, c.tlm);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind(std::string("<color='") + c.colour + "'>", 0), 0u)
            << c.tim << " s: " << line;
        EXPECT_EQ(line.substr(line.size() - 9), "</color>\n");
    }
    // Without a limit the line gets a colour of its own, outside the four bands.
    EXPECT_EQ(timeLine(3725, -1), "<color='#2FF'>01:02:05</color>\n");
}

// From a day on, the seconds are dropped: 25 hours become one day, one hour and no minutes.
TEST(RecordLines, DurationsUnderAndOverADay) {
    EXPECT_EQ(durationText(3725), "01:02:05");
    EXPECT_EQ(durationText(25 * 3600), "01d 01:00");
    EXPECT_EQ(durationText(0), "00:00:00");
}

// A total of 1 is left out. The arrows are not one per bit: 15 has four bits set and shows three
// arrows, 255 has eight and shows seven.
TEST(RecordLines, PlacesAndArrows) {
    EXPECT_EQ(positionLine(1, 1), "1\n");
    EXPECT_EQ(positionLine(2, 3), "2/3\n");
    EXPECT_EQ(ruleLine(15), "←↕→\n");
    EXPECT_EQ(ruleLine(255), "↘↖←↕→↗↙\n");
}
