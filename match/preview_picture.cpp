#include "match/preview_picture.h"

#include <algorithm>

namespace lexidice {

namespace {

int half(int v) {
    return v > 1 ? v / 2 : 1;
}

std::vector<std::uint8_t> reduce(std::span<const std::uint8_t> src, int w, int h) {
    const int nw = half(w);
    const int nh = half(h);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 3);
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)) *
                                        3 +
                                    static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < nh; ++y) {
        const int y0 = std::min(2 * y, h - 1);
        const int y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1);
            const int x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 3; ++c) {
                const int sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                     static_cast<std::size_t>(x)) *
                        3 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

} // namespace

PixelRect previewRect(int screenWidth, int screenHeight) {
    // Integer arithmetic: 0.7 × 1920 is 1344 exactly, which a double product misses.
    const int w = std::max(screenWidth, 0);
    const int h = std::max(screenHeight, 0);
    return {3 * w / 4, 7 * h / 10, w / 4, 3 * h / 10};
}

std::vector<std::uint8_t> rgb24LevelChain(std::span<const std::uint8_t> level0, int w, int h) {
    if (w <= 0 || h <= 0 ||
        level0.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
        return {};
    }
    std::vector<std::uint8_t> chain(level0.begin(), level0.end());
    std::vector<std::uint8_t> level(level0.begin(), level0.end());
    while (w > 1 || h > 1) {
        level = reduce(level, w, h);
        w = half(w);
        h = half(h);
        chain.insert(chain.end(), level.begin(), level.end());
    }
    return chain;
}

} // namespace lexidice
