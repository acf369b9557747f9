/*
 * Works out pixel rectangles for the preview and scales a picture into a frame of fixed size. The
 * scaling fills the whole frame first, then finds the largest centred area with the source's
 * proportions, and averages a box of source pixels for each pixel in it. Rows keep their order
 * throughout, so a bottom-up source gives a bottom-up result.
 */
#include "match/preview_picture.h"

#include <algorithm>
#include <cmath>

namespace lexidice {

PixelRect previewRect(int screenWidth, int screenHeight) {
    // Integer arithmetic: 0.7 × 1920 is 1344 exactly, which a double product misses.
    const int w = std::max(screenWidth, 0);
    const int h = std::max(screenHeight, 0);
    // Each value is rounded down by itself: 1366 × 768 gives x 1024, y 537, width 341 and height
    // 230, so the rectangle can end a pixel short of the screen's edge.
    return {3 * w / 4, 7 * h / 10, w / 4, 3 * h / 10};
}

PixelRect viewportPixels(const glm::vec4& viewport, int screenWidth, int screenHeight) {
    const auto edge = [](float at, int size) {
        return std::clamp(static_cast<int>(std::lround(at * static_cast<float>(size))), 0,
                          std::max(size, 0));
    };
    // Edges are rounded, not sizes, so viewports that share an edge meet without gap or overlap:
    // at width 1366 an edge at 0.75 falls on 1025 for both neighbours.
    const int x0 = edge(viewport.x, screenWidth);
    const int y0 = edge(viewport.y, screenHeight);
    const int x1 = edge(viewport.x + viewport.z, screenWidth);
    const int y1 = edge(viewport.y + viewport.w, screenHeight);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

std::vector<std::uint8_t> fitPicture(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int toWidth, int toHeight, std::array<std::uint8_t, 3> fill) {
    if (toWidth <= 0 || toHeight <= 0) {
        return {};
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(toWidth) * toHeight * 3);
    for (std::size_t i = 0; i < out.size(); i += 3) {
        std::copy(fill.begin(), fill.end(), out.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A source that is empty or shorter than its stated size gives a plain frame of the fill
    // colour, and no pixel of it is read.
    if (width <= 0 || height <= 0 ||
        rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        return out;
    }
    // The smaller ratio lets both sides fit: 400 × 300 into 200 × 200 scales by 0.5 to 200 × 150,
    // with 25 rows of fill below and above.
    const double scale =
        std::min(static_cast<double>(toWidth) / width, static_cast<double>(toHeight) / height);
    const int fitW = std::clamp(static_cast<int>(std::lround(width * scale)), 1, toWidth);
    const int fitH = std::clamp(static_cast<int>(std::lround(height * scale)), 1, toHeight);
    const int left = (toWidth - fitW) / 2;
    const int bottom = (toHeight - fitH) / 2;
    // The source span [from, to) of destination pixel i of n across a source of size s.
    const auto span = [](int i, int n, int s) {
        // The start is rounded down and the end up, so a partly covered source pixel counts in
        // full on both sides: 3 pixels onto 2 give [0, 2) and [1, 3). When enlarging, a span can
        // be one pixel that repeats.
        const int from = static_cast<int>(static_cast<long long>(i) * s / n);
        const int to = static_cast<int>((static_cast<long long>(i + 1) * s + n - 1) / n);
        return std::pair{from, std::max(to, from + 1)};
    };
    for (int y = 0; y < fitH; ++y) {
        const auto [sy0, sy1] = span(y, fitH, height);
        for (int x = 0; x < fitW; ++x) {
            const auto [sx0, sx1] = span(x, fitW, width);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                const std::uint8_t* row = &rgb[(static_cast<std::size_t>(sy) * width) * 3];
                for (int sx = sx0; sx < sx1; ++sx) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += row[static_cast<std::size_t>(sx) * 3 + c];
                    }
                }
            }
            const auto count = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
            std::uint8_t* to =
                &out[(static_cast<std::size_t>(bottom + y) * toWidth + (left + x)) * 3];
            for (int c = 0; c < 3; ++c) {
                // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels
                // gives 3.
                to[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return out;
}

} // namespace lexidice
