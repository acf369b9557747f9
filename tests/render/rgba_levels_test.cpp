/*
 * Checks one halving step of an RGBA picture, including rounding, sides that are odd or one pixel
 * long, and sizes that give an empty result.
 */
#include "render/rgba_levels.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RgbaLevels, EachPixelIsTheRoundedMeanOfItsBlockInEveryChannel) {
    struct Case {
        const char* what;
        int w, h;
        Bytes level;
        int nw, nh;
        Bytes expected;
    };
    // In the first case red is 6 / 4 = 1.5, rounded up to 2, green 61 / 4 = 15.25, down to 15, and
    // alpha 510 / 4 = 127.5, up to 128. In the last, only 4, 8, 12 and 16 count, giving 10.
    const Case cases[] = {
        {"2x2 to 1x1, alpha averaged like colour",
         2,
         2,
         {0, 10, 255, 0, 1, 10, 255, 255, 2, 20, 255, 0, 3, 21, 255, 255},
         1,
         1,
         {2, 15, 255, 128}},
        {"one pixel wide pairs each pixel with itself",
         1,
         4,
         {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 41, 0, 0, 0},
         1,
         2,
         {15, 0, 0, 0, 36, 0, 0, 0}},
        {"odd size leaves the last column and row out",
         3,
         3,
         {4, 0, 0,   0, 8, 0, 0,   0, 200, 0, 0,   0, 12, 0, 0,   0, 16, 0,
          0, 0, 200, 0, 0, 0, 200, 0, 0,   0, 200, 0, 0,  0, 200, 0, 0,  0},
         1,
         1,
         {10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Bytes out = render::reduceRgba(c.level, c.w, c.h);
        EXPECT_EQ(out.size(), static_cast<size_t>(c.nw) * c.nh * 4) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(RgbaLevels, ABufferOfTheWrongSizeGivesNoLevel) {
    // Four pixels need 16 bytes, so 15 is one short. An empty buffer does match 0×0, but a size
    // without pixels still gives no level.
    EXPECT_TRUE(render::reduceRgba(Bytes(15), 2, 2).empty());
    EXPECT_TRUE(render::reduceRgba(Bytes(), 0, 0).empty());
    EXPECT_TRUE(render::reduceRgba(Bytes(4), 1, -1).empty());
}

} // namespace
