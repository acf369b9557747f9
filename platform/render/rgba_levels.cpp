/*
 * Shrinks an RGBA picture by averaging pixel blocks on the CPU, one level per call, so a whole
 * chain comes from feeding each result back in.
 */
#include "rgba_levels.h"

#include <algorithm>

namespace render {

std::vector<std::uint8_t> reduceRgba(std::span<const std::uint8_t> level, int width, int height) {
    if (width <= 0 || height <= 0 ||
        level.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return {};
    }
    const int nw = width > 1 ? width / 2 : 1;
    const int nh = height > 1 ? height / 2 : 1;
    std::vector<std::uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    const auto row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < nh; ++y) {
        const std::uint8_t* r0 =
            level.data() + static_cast<size_t>(std::min(2 * y, height - 1)) * row;
        // The clamp matters at size 1, where row 2 * 0 + 1 would lie outside the picture and falls
        // back to row 0.
        const std::uint8_t* r1 =
            level.data() + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * row;
        std::uint8_t* to = out.data() + static_cast<size_t>(y) * nw * 4;
        for (int x = 0; x < nw; ++x) {
            const auto x0 = static_cast<size_t>(std::min(2 * x, width - 1)) * 4;
            const auto x1 = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * 4;
            for (size_t c = 0; c < 4; ++c) {
                const int sum = r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c];
                // Adding 2 rounds to the nearest: 1 + 1 + 0 + 0 gives 1, and four times 255 gives
                // 1022 / 4 = 255, which still fits a byte.
                to[static_cast<size_t>(x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

} // namespace render
