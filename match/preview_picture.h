// The saved game's preview: a picture of the small map, wherever the layout puts it, in the
// stored format: ⌊0.25 W⌋ × ⌊0.3 H⌋ pixels of a W × H screen, RGB24, rows from the bottom
// up, with its full chain of reduced levels (engine/rgb24_levels.h).
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace lexidice {

/// A rectangle of screen pixels, origin at the lower left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The stored picture's size for a W × H screen, at (⌊0.75 W⌋, ⌊0.7 H⌋): the upper-right
/// part of the screen, which is where the picture's size comes from.
PixelRect previewRect(int screenWidth, int screenHeight);

/// The screen pixels a camera's viewport (normalised x, y, width, height) covers, kept on
/// the screen.
PixelRect viewportPixels(const glm::vec4& viewport, int screenWidth, int screenHeight);

/// An RGB24 picture of `width` × `height` (rows from the bottom up) scaled to fit
/// `toWidth` × `toHeight` whole and undistorted, centred; the rest is `fill`. Each pixel is
/// the mean of the pixels it covers.
std::vector<std::uint8_t> fitPicture(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int toWidth, int toHeight, std::array<std::uint8_t, 3> fill);

} // namespace lexidice
