// The saved game's preview: the upper-right part of the last frame (where the small map is),
// as RGB24 with its full chain of reduced levels. Layout of the bytes: level 0 (w × h pixels,
// red, green, blue, rows from the bottom up, no padding), then each level half the size of the
// one before (halves rounded down, never below 1) down to 1 × 1.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lexidice {

/// A rectangle of screen pixels, origin at the lower left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The preview's part of a W × H screen: from (⌊0.75 W⌋, ⌊0.7 H⌋), ⌊0.25 W⌋ × ⌊0.3 H⌋ pixels.
PixelRect previewRect(int screenWidth, int screenHeight);

/// Level 0 followed by its reduced levels (each pixel the rounded mean of the 2 × 2 block it
/// covers; an odd last row or column is dropped, a level 1 pixel wide or high repeats it).
/// Empty when `level0` is not w × h × 3.
std::vector<std::uint8_t> rgb24LevelChain(std::span<const std::uint8_t> level0, int w, int h);

} // namespace lexidice
