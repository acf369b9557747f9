/*
 * Measures, places and rasterises glyphs of one FreeType face. The public glyph methods load an
 * outline, read its ink box, work out an em size and an origin, and leave the drawing to `render`,
 * which returns a mask in canvas coordinates. They share the face's single glyph slot, so each
 * load replaces the previous outline and changes FreeType's state even though the methods are
 * const.
 */
#include "font.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include <stdexcept>
#include <string>

namespace genassets {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Loads the unhinted outline at `emPixels`: hinting would snap stems to whole
    // pixels of the em size and spoil the exact fit and centring.
    FT_Outline& load(char32_t code, float emPixels) const {
        // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel, so an em of 1000
        // pixels is passed as 64000.
        const auto em = static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0f));
        if (FT_Set_Char_Size(face, em, em, 72, 72) != 0) {
            throw std::runtime_error("FreeType cannot set the size " + std::to_string(emPixels));
        }
        // Index 0 is the font's missing-glyph entry; rejecting it keeps a placeholder box out of
        // the pictures.
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            throw std::runtime_error("the font has no outline glyph for U+" +
                                     std::to_string(static_cast<unsigned>(code)));
        }
        // The outline belongs to the face and holds only until the next load.
        return face->glyph->outline;
    }
};

Font::Font(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        throw std::runtime_error("FreeType does not start");
    }
    if (FT_New_Face(impl_->library, file.string().c_str(), 0, &impl_->face) != 0) {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        FT_Done_FreeType(impl_->library);
        throw std::runtime_error("cannot load the font " + file.string());
    }
}

Font::~Font() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
}

Mask Font::glyph(char32_t code, Vec2 centre, float maxWidth, float maxHeight) const {
    // Unhinted outlines scale linearly, so one measurement at a large size is enough. Ink of 600 ×
    // 700 here, fitted to 50 × 60, takes the smaller of 0.0833 and 0.0857 and gives an em of about
    // 83 pixels.
    constexpr float probe = 1000.0f;
    FT_BBox box;
    FT_Outline_Get_BBox(&impl_->load(code, probe), &box);
    const float w = static_cast<float>(box.xMax - box.xMin) / 64.0f;
    const float h = static_cast<float>(box.yMax - box.yMin) / 64.0f;
    return glyphAtSize(code, centre, probe * std::min(maxWidth / w, maxHeight / h));
}

Mask Font::glyphAtSize(char32_t code, Vec2 centre, float emPixels) const {
    FT_BBox box;
    FT_Outline_Get_BBox(&impl_->load(code, emPixels), &box);
    // The glyph origin goes where the ink box centre lands on `centre` (canvas y down).
    const float inkX = static_cast<float>(box.xMin + box.xMax) / 128.0f;
    // Dividing by 128 averages the two edges and converts from 1/64 pixel. Font y grows upwards,
    // so an ink centre 20 pixels above the baseline puts the baseline 20 below `centre`.
    const float inkY = static_cast<float>(box.yMin + box.yMax) / 128.0f;
    return render(code, emPixels, centre.x - inkX, centre.y + inkY);
}

Mask Font::capital(char32_t code, Vec2 centre, float capHeight, float maxWidth,
                   float maxHeight) const {
    constexpr float probe = 1000.0f;
    FT_BBox box;
    // H stands on the baseline with a flat top, so its upper edge alone is the cap height. It must
    // be read before `box` is reused for the letter.
    FT_Outline_Get_BBox(&impl_->load(U'H', probe), &box);
    const float capAtProbe = static_cast<float>(box.yMax) / 64.0f;
    FT_Outline_Get_BBox(&impl_->load(code, probe), &box);
    const float widthAtProbe = static_cast<float>(box.xMax - box.xMin) / 64.0f;
    const float heightAtProbe = static_cast<float>(box.yMax - box.yMin) / 64.0f;
    const float scale =
        std::min({capHeight / capAtProbe, maxWidth / widthAtProbe, maxHeight / heightAtProbe});
    const float inkX = static_cast<float>(box.xMin + box.xMax) / 128.0f * scale;
    const float baseline = centre.y + capAtProbe * scale / 2.0f;
    const float inkBottom = baseline - static_cast<float>(box.yMin) / 64.0f * scale;
    // For example, with a cap height of 70 the baseline lies 35 below `centre`. A tail of 15 ends
    // at 50; if `maxHeight` is 90 the limit is 45, so the letter rises by 5.
    const float lift = std::max(0.0f, inkBottom - (centre.y + maxHeight / 2.0f));
    return render(code, probe * scale, centre.x - inkX, baseline - lift);
}

// (originX, originY) is the glyph origin on the canvas, y down. Its fraction moves
// the outline before rasterising, its whole pixels move the mask.
Mask Font::render(char32_t code, float emPixels, float originX, float originY) const {
    // Loaded afresh because translating and rendering both alter the slot.
    FT_Outline& outline = impl_->load(code, emPixels);
    const float wholeX = std::floor(originX);
    const float wholeY = std::floor(originY);
    FT_Outline_Translate(&outline, std::lround((originX - wholeX) * 64.0f),
                         -std::lround((originY - wholeY) * 64.0f));
    FT_GlyphSlot slot = impl_->face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        throw std::runtime_error("FreeType cannot render U+" +
                                 std::to_string(static_cast<unsigned>(code)));
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    Mask mask;
    mask.x = static_cast<int>(wholeX) + slot->bitmap_left;
    // `bitmap_top` counts upwards from the baseline to the top row, hence the subtraction.
    mask.y = static_cast<int>(wholeY) - slot->bitmap_top;
    mask.width = static_cast<int>(bitmap.width);
    mask.height = static_cast<int>(bitmap.rows);
    mask.alpha.resize(static_cast<std::size_t>(mask.width) * mask.height);
    for (int row = 0; row < mask.height; ++row) {
        // FreeType's rows are `pitch` bytes apart, which may exceed the width, while the mask's
        // rows are packed tightly.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + mask.width,
                  mask.alpha.begin() + static_cast<std::ptrdiff_t>(row) * mask.width);
    }
    return mask;
}

} // namespace genassets
