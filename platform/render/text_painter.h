// TextPainter: lays out styled runs of text (colour and bold per run) inside a
// rectangle — line breaks, word wrap or an ellipsis, alignment, best fit — and adds the glyph
// quads to a UiBatch. Glyphs are rasterised at the size they cover on the
// screen, so text stays sharp at any canvas scale.
#pragma once

#include "glyph_atlas.h"
#include "ui_batch.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render {

struct GlyphRun {
    std::string text; ///< UTF-8
    glm::vec4 color{1.0f};
    bool bold = false;
};

struct TextStyle {
    int face = -1;
    float fontSize = 14.0f; ///< in the rectangle's own units
    bool bestFit = false;
    float minSize = 1.0f;
    float maxSize = 40.0f;
    /// Alignment in the rectangle: 0 left/bottom, 0.5 centre, 1 right/top.
    glm::vec2 align{0.0f, 1.0f};
    bool wrap = true;
    /// Lines never wrap: one wider than the rectangle keeps what fits before a closing "…".
    /// Best fit first shrinks the size until the lines fit, down to the minimum.
    bool ellipsis = false;
    float lineSpacing = 1.0f;
};

class TextPainter {
public:
    TextPainter(GlyphAtlas& atlas, UiBatch& batch) : atlas_(atlas), batch_(batch) {}

    /// Draws `runs` into the rectangle `rect` (x, y, w, h in local units) of an
    /// element whose local points go to screen pixels by `localToScreen` (z dropped);
    /// `pixelsPerUnit` is how many screen pixels one local unit covers.
    void draw(const std::vector<GlyphRun>& runs, const TextStyle& style, const glm::vec4& rect,
              const glm::mat4& localToScreen, float pixelsPerUnit);
    /// Where a caret before character `index` stands, as drawn by draw() with the
    /// same arguments: x, bottom and top in local units.
    glm::vec3 caret(const std::vector<GlyphRun>& runs, const TextStyle& style,
                    const glm::vec4& rect, float pixelsPerUnit, int index);
    /// The size of the laid-out block in pixels at `pixelSize`, lines no wider than `maxWidth` (0:
    /// any).
    glm::vec2 measure(const std::vector<GlyphRun>& runs, const TextStyle& style, int pixelSize,
                      float maxWidth = 0.0f) {
        return layout(runs, style, pixelSize, maxWidth);
    }
    /// The font size best fit picks for that rectangle (local units).
    float fitSize(const std::vector<GlyphRun>& runs, const TextStyle& style, const glm::vec2& size,
                  float pixelsPerUnit);

private:
    struct Placed {
        glm::vec2 pen; ///< baseline origin in pixels from the block's top left, y down
        const Glyph* glyph;
        glm::vec4 color;
        int line;
        size_t code; ///< index of its character in the runs' text
    };
    /// Lays the runs out at `pixelSize` with lines at most `maxWidth` pixels wide;
    /// returns the block's size in pixels.
    glm::vec2 layout(const std::vector<GlyphRun>& runs, const TextStyle& style, int pixelSize,
                     float maxWidth);
    /// Cuts every laid-out line wider than `maxWidth` pixels and closes it with "…".
    void clipLines(const std::vector<GlyphRun>& runs, const TextStyle& style, int pixelSize,
                   float maxWidth);

    GlyphAtlas& atlas_;
    UiBatch& batch_;
    std::vector<Placed> placed_;
    std::vector<Placed> clipped_;
    std::vector<float> lineWidths_;
    std::vector<char32_t> codes_;
    std::vector<size_t> codeRun_;
};

/// Decodes UTF-8; a malformed byte becomes U+FFFD.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out);

} // namespace render
