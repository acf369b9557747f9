/*
 * Paints into one buffer of premultiplied floats and converts it to 8 bits only on output. Shape
 * and mask fills work out a coverage for each pixel and pass it to `blend`, while `draw`
 * composites another canvas directly. Later paint covers earlier paint, so callers work from back
 * to front. `writePng` takes its bytes from `rgba8`, which leaves the buffer as it was, so
 * painting can go on afterwards.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stb/stb_image_write.h>

namespace genassets {

Rgba hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width * height) * 4, 0.0f) {}

// `x` and `y` must lie on the canvas, as the index is not checked here. White at coverage 0.5 over
// opaque black gives 0.5 in each colour channel and keeps alpha at 1.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.0f) {
        return;
    }
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

// The distance at the pixel centre, offset by half a pixel, gives the share of the
// pixel inside an edge that is straight at pixel scale.
void Canvas::fill(const Sdf& shape, Rgba colour) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // A centre 0.2 pixels inside the edge (d = -0.2) gets coverage 0.7, one on the edge
            // 0.5, and one half a pixel or more outside gets none.
            blend(x, y, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

// The grown shape is filled whole, inside included, so the body has to be painted afterwards to
// leave only the band showing.
void Canvas::outline(const Sdf& shape, float width, Rgba colour) {
    fill(grow(shape, width), colour);
}

void Canvas::fill(const Mask& mask, Rgba colour) {
    for (int j = 0; j < mask.height; ++j) {
        const int y = mask.y + j;
        for (int i = 0; i < mask.width; ++i) {
            const int x = mask.x + i;
            // A mask may hang over any edge of the canvas; the part outside is dropped.
            if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                continue;
            }
            const auto a = mask.alpha[static_cast<std::size_t>(j) * mask.width + i];
            blend(x, y, colour, static_cast<float>(a) / 255.0f);
        }
    }
}

void Canvas::fillGradient(const Sdf& shape, Rgba top, Rgba bottom, float y0, float y1) {
    for (int y = 0; y < height_; ++y) {
        // Measured at the row's centre: with y0 = 10 and y1 = 20, row 14 gives t = 0.45. The two
        // must differ, since their difference is the divisor.
        const float t = std::clamp((static_cast<float>(y) + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
        const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                     top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < width_; ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void Canvas::draw(const Canvas& src, int x0, int y0) {
    for (int y = 0; y < src.height_; ++y) {
        for (int x = 0; x < src.width_; ++x) {
            const int tx = x0 + x;
            const int ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            const float* s = &src.px_[(static_cast<std::size_t>(y) * src.width_ + x) * 4];
            float* p = &px_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
            const float keep = 1.0f - s[3];
            for (int k = 0; k < 4; ++k) {
                // The source is premultiplied already, so its colour is added without another
                // multiplication by its alpha.
                p[k] = s[k] + p[k] * keep;
            }
        }
    }
}

std::vector<std::uint8_t> Canvas::rgba8() const {
    std::vector<std::uint8_t> out(px_.size());
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3];
        // Fully transparent pixels keep a colour of zero so that the files stay small
        // and identical from run to run.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        // Undoes the premultiplication: a stored 0.25 at alpha 0.5 becomes 0.5, written as 128.
        out[i] = byte(px_[i] * inv);
        out[i + 1] = byte(px_[i + 1] * inv);
        out[i + 2] = byte(px_[i + 2] * inv);
        out[i + 3] = byte(a);
        // Also catches an alpha above zero that rounds to 0, which would otherwise keep its
        // colour.
        if (out[i + 3] == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
        }
    }
    return out;
}

bool Canvas::writePng(const std::filesystem::path& file) const {
    const auto pixels = rgba8();
    return stbi_write_png(file.string().c_str(), width_, height_, 4, pixels.data(), width_ * 4) !=
           0;
}

} // namespace genassets
