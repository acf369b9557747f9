/*
 * Checks the picture number and percentage text for sound levels from 0 to 1, on and just below
 * the steps.
 */
#include "persistent/sound_level.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundLevel, PicturesAndPercentages) {
    struct Case {
        float lvl;
        int picture;
        const char* text;
    };
    // Percentages are cut, not rounded: 0.999 gives 99%. Yet 0.29f, stored slightly below 0.29,
    // must still give 29%.
    const Case cases[] = {
        {0.0f, 0, "0%"},   {0.1f, 1, "10%"},  {0.25f, 2, "25%"},
        {0.5f, 3, "50%"},  {0.75f, 4, "75%"}, {0.999f, 4, "99%"},
        {1.0f, 4, "100%"}, {0.29f, 2, "29%"}, {0.2499f, 1, "24%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lexidice::soundLevelPicture(c.lvl), c.picture) << c.lvl;
        EXPECT_EQ(lexidice::soundLevelText(c.lvl), c.text) << c.lvl;
    }
}

} // namespace
