// RGB24 pictures with a full chain of reduced levels, as a saved game's
// preview stores them: level 0 (w × h pixels, red, green, blue, rows from the
// bottom up, no padding) followed by each level half the size of the one
// before (halves rounded down, never below 1) down to 1 × 1.
#pragma once

#include "resource_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Bytes of the whole chain of a w × h picture; 0 for an empty size.
std::size_t rgb24ChainSize(int width, int height);
/// Level 0 followed by its reduced levels (each pixel the mean of the 2 × 2
/// block above it). Empty when `level0` does not hold w × h × 3 bytes.
std::vector<std::uint8_t> rgb24WithLevels(std::span<const std::uint8_t> level0, int width,
                                          int height);
/// A texture (RGBA, opaque) with the chain's levels as its own. Takes the whole
/// chain, or level 0 alone (the levels are then computed); null for any other size.
std::shared_ptr<Texture> textureFromRgb24Levels(std::span<const std::uint8_t> bytes, int width,
                                                int height);

} // namespace engine
