// An RGBA picture in floating point that shapes, glyph masks and other pictures are
// painted onto, and its PNG output.
//
// Colours are straight sRGB with alpha in [0, 1]; pixels are kept premultiplied so
// that painting is plain "source over" blending. Pixel (x, y) covers the square from
// (x, y) to (x + 1, y + 1); y grows downwards as in the PNG.
#pragma once

#include "sdf.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace genassets {

struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

/// A colour from 0xRRGGBB and an alpha.
Rgba hex(std::uint32_t rgb, float alpha = 1.0f);

/// An 8-bit coverage mask placed at (x, y) of a canvas (a rasterised glyph).
struct Mask {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints `colour` over the inside of `shape`, edges blended over one pixel.
    void fill(const Sdf& shape, Rgba colour);
    /// Paints a band of `width` pixels just outside `shape` (an outline that does not
    /// eat into the fill painted after it).
    void outline(const Sdf& shape, float width, Rgba colour);
    /// Paints `colour` through a coverage mask.
    void fill(const Mask& mask, Rgba colour);
    /// Paints a vertical gradient from `top` to `bottom` (rows y0..y1) inside `shape`.
    void fillGradient(const Sdf& shape, Rgba top, Rgba bottom, float y0, float y1);
    /// Paints `src` with its top-left corner at (x, y).
    void draw(const Canvas& src, int x, int y);

    /// 8-bit RGBA rows, top row first, alpha not premultiplied.
    std::vector<std::uint8_t> rgba8() const;
    /// Writes the picture as an RGBA PNG; false when the file cannot be written.
    bool writePng(const std::filesystem::path& file) const;

private:
    void blend(int x, int y, Rgba colour, float coverage);

    int width_;
    int height_;
    std::vector<float> px_; // premultiplied RGBA
};

} // namespace genassets
