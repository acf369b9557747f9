// The reduced levels of an RGBA picture, made on the CPU. GL's own mipmap generation
// costs a software rasteriser a shader compile per texture format on first use (some
// hundred milliseconds each), which would stall the first frame that shows a texture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace render {

/// The level below a w × h RGBA level: halves rounded down, never below 1; each pixel the
/// mean of the 2 × 2 block above it (a picture one pixel wide or high pairs each pixel with
/// itself; the last row or column of an odd size is left out, as GL's box filter does).
/// Empty when `level` does not hold w × h × 4 bytes.
std::vector<std::uint8_t> reduceRgba(std::span<const std::uint8_t> level, int width, int height);

} // namespace render
