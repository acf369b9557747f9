/*
 * Checks a packed chain of RGB pictures, each level half the size of the one before down to a
 * single pixel, and the RGBA texture made from it. A generated gradient serves as level 0, and the
 * sizes, averages and copied bytes are compared with values worked out by hand.
 */
#include "engine/rgb24_levels.h"

#include <gtest/gtest.h>

namespace {

// Red grows with x, green with y and blue stays constant, so swapped axes or channels would show.
std::vector<std::uint8_t> gradient(int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // The last column reaches exactly 255; the lower limit of 1 avoids dividing by zero
            // when the picture is one pixel wide.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1));
            p[2] = 77;
        }
    }
    return rgb;
}

TEST(Rgb24Levels, PreviewOfA1080x1920ScreenHoldsLevelZeroThenEveryReducedLevel) {
    // The upper-right quarter-by-three-tenths rectangle of a 1080 × 1920 screen.
    const int w = 1080 / 4;
    const int h = 1920 * 3 / 10;
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 576);
    const std::vector<std::uint8_t> chain = engine::rgb24WithLevels(gradient(w, h), w, h);
    // 270×576, 135×288, 67×144, 33×72, 16×36, 8×18, 4×9, 2×4, 1×2, 1×1.
    size_t expected = 0;
    for (auto [lw, lh] : {std::pair{270, 576},
                          {135, 288},
                          {67, 144},
                          {33, 72},
                          {16, 36},
                          {8, 18},
                          {4, 9},
                          {2, 4},
                          {1, 2},
                          {1, 1}}) {
        // Each side is halved and rounded down, but not below 1: 67 becomes 33, and 1×2 becomes
        // 1×1.
        expected += static_cast<size_t>(lw) * lh * 3;
    }
    EXPECT_EQ(chain.size(), expected);
    EXPECT_EQ(engine::rgb24ChainSize(w, h), expected);
    EXPECT_EQ(466560u, static_cast<size_t>(w) * h * 3);
    const std::vector<std::uint8_t> level0 = gradient(w, h);
    EXPECT_TRUE(std::equal(level0.begin(), level0.end(), chain.begin()));
}

TEST(Rgb24Levels, ReducedLevelsAverageTwoByTwoBlocksAndKeepOddEdges) {
    // 3 × 2: the odd column folds into the last block; then 1 × 1.
    const std::vector<std::uint8_t> level0 = {
        0, 0,  0, 100, 0,  0, 200, 0,  0, // bottom row
        0, 40, 0, 100, 40, 0, 200, 40, 0, // top row
    };
    const std::vector<std::uint8_t> chain = engine::rgb24WithLevels(level0, 3, 2);
    ASSERT_EQ(chain.size(), 18u + 3u);
    // Level 0 takes 3 * 2 * 3 = 18 bytes, so the single reduced pixel starts at 18. Its red is the
    // mean of 0, 100, 0 and 100, its green that of 0, 0, 40 and 40; the 200s of the third column
    // do not enter.
    EXPECT_EQ(chain[18], 50);
    EXPECT_EQ(chain[19], 20);
    EXPECT_EQ(chain[20], 0);
}

TEST(Rgb24Levels, TextureFromTheChainShowsTheSamePictureOnEveryLevel) {
    const int w = 40;
    const int h = 24;
    const std::vector<std::uint8_t> level0 = gradient(w, h);
    const std::vector<std::uint8_t> chain = engine::rgb24WithLevels(level0, w, h);
    for (const auto& input : {chain, level0}) { // the whole chain, or level 0 alone
        auto t = engine::textureFromRgb24Levels(input, w, h);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, w);
        EXPECT_EQ(t->height, h);
        ASSERT_EQ(t->rgba.size(), static_cast<size_t>(w) * h * 4);
        // The source moves three bytes a pixel and the texture four, the fourth being full alpha.
        for (size_t i = 0, j = 0; i < level0.size(); i += 3, j += 4) {
            ASSERT_EQ(t->rgba[j], level0[i]);
            ASSERT_EQ(t->rgba[j + 1], level0[i + 1]);
            ASSERT_EQ(t->rgba[j + 2], level0[i + 2]);
            ASSERT_EQ(t->rgba[j + 3], 255);
        }
        // 20×12, 10×6, 5×3, 2×1, 1×1.
        ASSERT_EQ(t->levels.size(), 5u);
        EXPECT_EQ(t->levels.back().size(), 4u);
        EXPECT_EQ(t->levels.back()[2], 77); // the constant blue survives every reduction
    }
}

TEST(Rgb24Levels, WrongSizesAreRefused) {
    // A 10×10 picture needs 300 bytes for level 0 alone, so 100 are too few; a side of zero is
    // refused whatever the buffer holds.
    const std::vector<std::uint8_t> bytes(100, 0);
    EXPECT_EQ(engine::textureFromRgb24Levels(bytes, 10, 10), nullptr);
    EXPECT_EQ(engine::textureFromRgb24Levels(bytes, 0, 10), nullptr);
    EXPECT_TRUE(engine::rgb24WithLevels(bytes, 10, 10).empty());
    EXPECT_EQ(engine::rgb24ChainSize(0, 5), 0u);
}

} // namespace
