// The setup screen's slider and caption rules.
#include "setup/setup_rules.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>

using namespace lexidice;

TEST(SetupRules, TimeSliderSnapsToFiveMinutes) {
    const std::pair<int, int> cases[] = {{7, 5}, {8, 10}, {13, 15}, {0, 0}, {5, 5}, {1438, 1440}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(snapMinutes(in), out) << in;
    }
}

TEST(SetupRules, Captions) {
    EXPECT_EQ(timeLimitCaption(1440), "1day 00:00");
    EXPECT_EQ(timeLimitCaption(90), "01:30");
    EXPECT_EQ(timeLimitCaption(0), "--:--");
    EXPECT_EQ(densityCaption(0.157f), "Density 15%");
    EXPECT_EQ(densityCaption(0.15f), "Density 15%");
    EXPECT_EQ(errorsCaption(0), "Errors -");
    EXPECT_EQ(errorsCaption(4), "Errors 4");
    EXPECT_EQ(errorLimit(0), -1);
    EXPECT_EQ(errorLimit(4), 4);
    EXPECT_EQ(sizeCaption(5), "Size 5x5");
}

TEST(SetupRules, PlayingTime) {
    EXPECT_EQ(playTimeCaption(86400 + 3600 + 61), "1d 01:01");
    EXPECT_EQ(playTimeCaption(3661), "01:01:01");
    EXPECT_EQ(playTimeCaption(59.9), "00:00:59");
    // A time read from a damaged file shows as none played.
    EXPECT_EQ(playTimeCaption(-5), "00:00:00");
    EXPECT_EQ(playTimeCaption(std::numeric_limits<double>::quiet_NaN()), "00:00:00");
}

TEST(SetupRules, NamesUpperCaseByUnicode) {
    const std::pair<std::string, std::string> cases[] = {
        {"anna 1", "ANNA 1"},
        {"josé", "JOSÉ"},
        {"Ærø ñandú", "ÆRØ ÑANDÚ"},
        {"иван", "ИВАН"},
        {"σοφία", "ΣΟΦΊΑ"},
        // One letter for one: ß becomes the capital sharp s ẞ (U+1E9E), not "SS".
        {"straße", "STRAẞE"},
        // Bytes that are no UTF-8 stay as they are, and the letters around them change.
        {"a\xFF"
         "b",
         "A\xFF"
         "B"},
        {"jos\xC3", "JOS\xC3"},
        {"\xE2\x82", "\xE2\x82"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(upperName(in), out) << in;
    }
}
