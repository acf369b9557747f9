// GlyphAtlas: FreeType glyphs rasterised on demand into one 8-bit GL texture,
// per font file, pixel size and weight. Bold is FreeType's synthetic emboldening
// of the regular outline, so every font has a bold. When the atlas is full it
// starts again empty (glyphs in use are simply rasterised anew).
#pragma once

#include <cstdint>
#include <epoxy/gl.h>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

struct Glyph {
    glm::vec2 uv0{0.0f}; ///< lower left in the atlas
    glm::vec2 uv1{0.0f};
    glm::ivec2 size{0};    ///< bitmap pixels
    glm::ivec2 bearing{0}; ///< from the pen to the bitmap's left and top edges
    float advance = 0.0f;
};

struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f; ///< negative below the baseline
    float lineHeight = 0.0f;
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The face of a TrueType file, opened once; -1 when FreeType cannot read it.
    int face(const std::filesystem::path& file);
    /// A face of the system's fonts for texts whose font is missing; -1 when none.
    int fallbackFace();
    /// The glyph of `code`, rasterised now if new; null for a bad face.
    const Glyph* glyph(int face, int pixelSize, bool bold, char32_t code);
    FontMetrics metrics(int face, int pixelSize);
    GLuint texture() const { return texture_; }
    /// Times the atlas filled up and was cleared (a new frame's glyphs are then re-made).
    int generation() const { return generation_; }

private:
    struct Impl;
    bool place(int w, int h, glm::ivec2& at);
    void clear();

    std::unique_ptr<Impl> impl_;
    GLuint texture_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::map<std::string, int> facesByFile_;
    int fallback_ = -2;
    glm::ivec2 pen_{1, 1};
    int shelfHeight_ = 0;
    int generation_ = 0;
};

} // namespace render
