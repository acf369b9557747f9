// The saved game's preview: the upper-right part of the last frame (where the small map is),
// stored as RGB24 with its full chain of reduced levels (engine/rgb24_levels.h).
#pragma once

namespace lexidice {

/// A rectangle of screen pixels, origin at the lower left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The preview's part of a W × H screen: from (⌊0.75 W⌋, ⌊0.7 H⌋), ⌊0.25 W⌋ × ⌊0.3 H⌋ pixels.
PixelRect previewRect(int screenWidth, int screenHeight);

} // namespace lexidice
