/*
 * Turns characters into pictures packed in one texture and remembers where each one lies. A caller
 * gets a face index from face() or fallbackFace(), then asks glyph() for a character; on a first
 * request that is rasterised by FreeType, given a spot by place(), uploaded and cached under a
 * packed key. When place() finds no room, clear() empties the cache and packing restarts, so Glyph
 * pointers and uv values handed out before no longer hold. All of it needs a current GL context.
 */
#include "glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <array>
#include <vector>

namespace render {

struct GlyphAtlas::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
};

namespace {

constexpr std::array<const char*, 3> kFallbackFonts = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

// Packs face, size, weight and character into separate bit fields, which stay distinct for faces
// below 256 and sizes below 16384. Face 1, size 16, bold, code 0x41 gives 0x0100100100000041.
std::uint64_t glyphKey(int face, int size, bool bold, char32_t code) {
    return (static_cast<std::uint64_t>(face & 0xFF) << 56) |
           (static_cast<std::uint64_t>(size & 0x3FFF) << 40) |
           (static_cast<std::uint64_t>(bold ? 1 : 0) << 32) | static_cast<std::uint64_t>(code);
}

} // namespace

GlyphAtlas::GlyphAtlas() : impl_(std::make_unique<Impl>()) {
    FT_Init_FreeType(&impl_->library);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Starting from zeros keeps the gaps between glyphs empty, so linear filtering at a glyph's
    // edge blends with nothing.
    std::vector<std::uint8_t> zeros(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
    // Faces belong to the library, so they are closed before it.
    for (FT_Face f : impl_->faces) {
        FT_Done_Face(f);
    }
    if (impl_->library != nullptr) {
        FT_Done_FreeType(impl_->library);
    }
    glDeleteTextures(1, &texture_);
}

int GlyphAtlas::face(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = facesByFile_.find(key); it != facesByFile_.end()) {
        return it->second;
    }
    FT_Face f = nullptr;
    int index = -1;
    if (impl_->library != nullptr && FT_New_Face(impl_->library, key.c_str(), 0, &f) == 0) {
        index = static_cast<int>(impl_->faces.size());
        impl_->faces.push_back(f);
    }
    // Failures are stored too, as -1, so an unreadable file is not opened again on each call.
    facesByFile_[key] = index;
    return index;
}

int GlyphAtlas::fallbackFace() {
    // -2 means not searched yet, -1 searched without success; the search therefore runs once.
    if (fallback_ == -2) {
        fallback_ = -1;
        for (const char* file : kFallbackFonts) {
            if (std::filesystem::exists(file) && (fallback_ = face(file)) >= 0) {
                break;
            }
        }
    }
    return fallback_;
}

FontMetrics GlyphAtlas::metrics(int faceIndex, int pixelSize) {
    if (faceIndex < 0 || faceIndex >= static_cast<int>(impl_->faces.size())) {
        return {};
    }
    FT_Face f = impl_->faces[static_cast<size_t>(faceIndex)];
    // The size is state of the face, shared with glyph(), so both set it before each use. Width 0
    // means the same as the height. The metrics come in 1/64 pixel: 1216 becomes 19.0.
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    const auto& m = f->size->metrics;
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

const Glyph* GlyphAtlas::glyph(int faceIndex, int pixelSize, bool bold, char32_t code) {
    if (faceIndex < 0 || faceIndex >= static_cast<int>(impl_->faces.size()) || pixelSize <= 0) {
        return nullptr;
    }
    const std::uint64_t key = glyphKey(faceIndex, pixelSize, bold, code);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    FT_Face f = impl_->faces[static_cast<size_t>(faceIndex)];
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Char(f, code, FT_LOAD_DEFAULT) != 0) {
        return nullptr;
    }
    if (bold) {
        // Emboldening changes the loaded outline, so it has to come after loading and before
        // rendering.
        FT_GlyphSlot_Embolden(f->glyph);
    }
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return nullptr;
    }
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    Glyph g;
    g.size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    g.bearing = {f->glyph->bitmap_left, f->glyph->bitmap_top};
    g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    // A blank such as a space has no bitmap: it takes no room in the atlas but is still cached for
    // its advance.
    if (g.size.x > 0 && g.size.y > 0) {
        glm::ivec2 at;
        if (!place(g.size.x, g.size.y, at)) {
            clear();
            if (!place(g.size.x, g.size.y, at)) {
                return nullptr; // larger than the whole atlas
            }
        }
        // FreeType's rows run top-down; the atlas keeps GL's bottom-up order.
        std::vector<std::uint8_t> rows(static_cast<size_t>(g.size.x) * g.size.y);
        for (int y = 0; y < g.size.y; ++y) {
            const std::uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            std::copy(src, src + g.size.x,
                      rows.begin() + static_cast<ptrdiff_t>(g.size.y - 1 - y) * g.size.x);
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The rows are packed tightly; with GL's default alignment of 4, a glyph 5 pixels wide
        // would be read as 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, g.size.x, g.size.y, GL_RED, GL_UNSIGNED_BYTE,
                        rows.data());
        const float inv = 1.0f / static_cast<float>(kSize);
        g.uv0 = glm::vec2(at) * inv;
        g.uv1 = glm::vec2(at + g.size) * inv;
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Fills shelves from left to right, leaving one pixel between neighbours. After a 10 × 12 glyph at
// (1, 1) the pen is at x = 12; if 12 stays the tallest height, the next shelf starts at y = 14. On
// false the pen may already have moved to a new shelf.
bool GlyphAtlas::place(int w, int h, glm::ivec2& at) {
    if (w + 2 > kSize || h + 2 > kSize) {
        return false;
    }
    if (pen_.x + w + 1 > kSize) {
        pen_ = {1, pen_.y + shelfHeight_ + 1};
        shelfHeight_ = 0;
    }
    if (pen_.y + h + 1 > kSize) {
        return false;
    }
    at = pen_;
    pen_.x += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::clear() {
    glyphs_.clear();
    pen_ = {1, 1};
    shelfHeight_ = 0;
    ++generation_;
}

} // namespace render
