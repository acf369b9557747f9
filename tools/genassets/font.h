// Glyphs of one TrueType font, rasterised by FreeType into coverage masks.
#pragma once

#include "canvas.h"

#include <filesystem>
#include <memory>

namespace genassets {

class Font {
public:
    /// Opens the font file; throws std::runtime_error when FreeType cannot load it.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph of `code`, scaled uniformly so that its ink box fits `maxWidth` ×
    /// `maxHeight` pixels and touches at least one of them, with the ink box centred
    /// on `centre`. Throws std::runtime_error when the font has no such glyph.
    Mask glyph(char32_t code, Vec2 centre, float maxWidth, float maxHeight) const;

    /// The glyph of `code` at an em size of `emPixels`, its ink box centred on `centre`.
    Mask glyphAtSize(char32_t code, Vec2 centre, float emPixels) const;

    /// A capital letter sized so that the font's cap height is `capHeight` pixels
    /// (smaller where the letter would be wider than `maxWidth`), centred
    /// horizontally by its ink and vertically by the baseline–cap-height band, so that
    /// letters share one size and one baseline. A letter reaching below the baseline
    /// (Q, J) is lifted just enough to keep its ink within `maxHeight` around `centre`,
    /// and made smaller if it is taller than that.
    Mask capital(char32_t code, Vec2 centre, float capHeight, float maxWidth,
                 float maxHeight) const;

private:
    Mask render(char32_t code, float emPixels, float originX, float originY) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace genassets
