/*
 * Builds and unpacks chains of ever smaller RGB24 pictures stored back to back. The size
 * calculation, the chain builder and the texture builder all step through the levels with the same
 * halving rule, and must agree on it, because the data holds no offsets or sizes of its own. A
 * texture given only its first level has the rest computed, then follows the same path as a
 * complete chain.
 */
#include "rgb24_levels.h"

#include <algorithm>

namespace engine {

namespace {

int half(int v) {
    return v > 1 ? v / 2 : 1;
}

/// One reduced level of a w × h level; odd edges fold into the last block.
std::vector<std::uint8_t> reduce(std::span<const std::uint8_t> src, int w, int h) {
    const int nw = half(w);
    const int nh = half(h);
    std::vector<std::uint8_t> out(static_cast<size_t>(nw) * nh * 3);
    for (int y = 0; y < nh; ++y) {
        // The clamp serves a side of 1: with h = 1, y1 = min(1, 0) = 0, so the single row is
        // counted twice and the divisor of 4 still holds.
        const int y0 = std::min(2 * y, h - 1);
        const int y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1);
            const int x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) {
                    return src[(static_cast<size_t>(py) * w + px) * 3 + c];
                };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest: 1, 1, 2, 2 sum to 6 and give 8 / 4 = 2. Four times
                // 255 gives 1022 / 4 = 255, so the result fits a byte.
                out[(static_cast<size_t>(y) * nw + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> toRgba(std::span<const std::uint8_t> rgb) {
    std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4);
    for (size_t i = 0, j = 0; i + 2 < rgb.size(); i += 3, j += 4) {
        rgba[j] = rgb[i];
        rgba[j + 1] = rgb[i + 1];
        rgba[j + 2] = rgb[i + 2];
        rgba[j + 3] = 255;
    }
    return rgba;
}

} // namespace

// For 4 x 2 the levels take 24 bytes, 6 for 2 x 1 and 3 for 1 x 1, 33 in all.
std::size_t rgb24ChainSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    std::size_t total = 0;
    int w = width;
    int h = height;
    while (true) {
        total += static_cast<std::size_t>(w) * h * 3;
        if (w == 1 && h == 1) {
            return total;
        }
        w = half(w);
        h = half(h);
    }
}

std::vector<std::uint8_t> rgb24WithLevels(std::span<const std::uint8_t> level0, int width,
                                          int height) {
    if (width <= 0 || height <= 0 || level0.size() != static_cast<size_t>(width) * height * 3) {
        return {};
    }
    std::vector<std::uint8_t> chain;
    chain.reserve(rgb24ChainSize(width, height));
    chain.insert(chain.end(), level0.begin(), level0.end());
    std::vector<std::uint8_t> level(level0.begin(), level0.end());
    int w = width;
    int h = height;
    while (w > 1 || h > 1) {
        level = reduce(level, w, h);
        w = half(w);
        h = half(h);
        chain.insert(chain.end(), level.begin(), level.end());
    }
    return chain;
}

std::shared_ptr<Texture> textureFromRgb24Levels(std::span<const std::uint8_t> bytes, int width,
                                                int height) {
    // Negative sides are clamped to 0 before the product, so they are refused like an empty
    // picture.
    const size_t level0 = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 3;
    std::vector<std::uint8_t> computed;
    if (level0 == 0) {
        return nullptr;
    }
    if (bytes.size() == level0) {
        computed = rgb24WithLevels(bytes, width, height);
        // `bytes` now views `computed`, which is declared outside this block because the loops
        // below still read from it.
        bytes = computed;
    } else if (bytes.size() != rgb24ChainSize(width, height)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba = toRgba(bytes.subspan(0, level0));
    size_t offset = level0;
    int w = width;
    int h = height;
    // For 4 x 2 this takes 6 bytes at offset 24, then 3 at offset 30, ending at the chain's 33
    // bytes; the size check above keeps each subspan in range.
    while (w > 1 || h > 1) {
        w = half(w);
        h = half(h);
        const size_t n = static_cast<size_t>(w) * h * 3;
        texture->levels.push_back(toRgba(bytes.subspan(offset, n)));
        offset += n;
    }
    texture->revision = 1;
    return texture;
}

} // namespace engine
