// TextPainter: lays out styled runs of text (colour and bold per run) inside a
// rectangle — line breaks, word wrap or an ellipsis, alignment, best fit — and adds the glyph
// quads to a UiBatch. Glyphs are rasterised at the size they cover on the
// screen, so text stays sharp at any canvas scale.
#pragma once

#include "glyph_atlas.h"
#include "text_layout.h"
#include "ui_batch.h"

#include <glm/glm.hpp>
#include <optional>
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
    /// Above 0: best fit never wraps onto more lines than a fit up to this size takes, so a
    /// text grown past its design size keeps its line count.
    float keepLinesOf = 0.0f;
    /// Alignment in the rectangle: 0 left/bottom, 0.5 centre, 1 right/top.
    glm::vec2 align{0.0f, 1.0f};
    bool wrap = true;
    /// Lines never wrap: one wider than the rectangle keeps what fits before a closing "…".
    /// Best fit first shrinks the size until the lines fit, down to the minimum.
    bool ellipsis = false;
    float lineSpacing = 1.0f;
    /// Above 0: pixels from one baseline to the next, in place of the font's line times
    /// lineSpacing, so a list sized by its line count lines up with what is drawn.
    float linePitch = 0.0f;
    /// Above 0: glyphs whose colour has a relative luminance below this get a light halo of
    /// `haloColor` behind them, so a dark ink (a player's blue) reads on a dark panel.
    float haloBelowLuminance = 0.0f;
    glm::vec4 haloColor{0.93f, 0.95f, 1.0f, 0.95f};
};

/// The relative luminance of a colour's red, green and blue (sRGB, 0 black to 1 white).
float relativeLuminance(const glm::vec4& c);

class TextPainter {
public:
    TextPainter(GlyphAtlas& atlas, UiBatch& batch) : atlas_(atlas), batch_(batch) {}

    /// Draws `runs` into the rectangle `rect` (x, y, w, h in local units) of an
    /// element whose local points go to screen pixels by `localToScreen` (z dropped);
    /// `pixelsPerUnit` is how many screen pixels one local unit covers.
    void draw(const std::vector<GlyphRun>& runs, const TextStyle& style, const glm::vec4& rect,
              const glm::mat4& localToScreen, float pixelsPerUnit);
    /// As draw(), keeping the layout in `layout` for the next frame: it is redone only when
    /// `runsVersion` (a new number whenever the runs change), the font, the pixel size, the
    /// width or the line style change. Only the lines that reach into `visible` (screen pixels
    /// x, y, w, h; none: everything) are drawn, and a text whose lines never wrap lays out only
    /// those and a margin around them.
    void draw(TextLayout& layout, std::uint64_t runsVersion, const std::vector<GlyphRun>& runs,
              const TextStyle& style, const glm::vec4& rect, const glm::mat4& localToScreen,
              float pixelsPerUnit, const std::optional<glm::vec4>& visible);
    /// The size draw() uses, in local units: the style's, or its best fit kept in `layout` as
    /// draw() keeps it.
    float drawnSize(TextLayout& layout, std::uint64_t runsVersion,
                    const std::vector<GlyphRun>& runs, const TextStyle& style,
                    const glm::vec4& rect, float pixelsPerUnit);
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
    using Placed = PlacedGlyph;
    /// Lays the runs out at `pixelSize` with lines at most `maxWidth` pixels wide;
    /// returns the block's size in pixels.
    glm::vec2 layout(const std::vector<GlyphRun>& runs, const TextStyle& style, int pixelSize,
                     float maxWidth);
    /// Cuts every laid-out line wider than `maxWidth` pixels and closes it with "…".
    void clipLines(const std::vector<GlyphRun>& runs, const TextStyle& style, int pixelSize,
                   float maxWidth);
    /// Makes `layout` fit `key`: indexes the lines of a text that never wraps, or lays out a
    /// wrapping one whole.
    void prepare(TextLayout& layout, const TextLayoutKey& key, const std::vector<GlyphRun>& runs,
                 const TextStyle& style);
    /// Lays out lines first … last of a text that never wraps into `layout`.
    void layOutLines(TextLayout& layout, const std::vector<GlyphRun>& runs, const TextStyle& style,
                     int first, int last);
    /// layout(), done again when the atlas was cleared on the way (its glyphs went with it).
    glm::vec2 layoutSteady(const std::vector<GlyphRun>& runs, const TextStyle& style, int pixelSize,
                           float maxWidth);
    /// Keeps the layout just made (placed_, lineWidths_) in `layout` from line `first` on.
    void keep(TextLayout& layout, int first);

    GlyphAtlas& atlas_;
    UiBatch& batch_;
    std::vector<Placed> placed_;
    std::vector<Placed> clipped_;
    std::vector<float> lineWidths_;
    std::vector<char32_t> codes_;
    std::vector<size_t> codeRun_;
    std::vector<GlyphRun> window_; ///< the runs of the lines being laid out
    TextLayout uncached_;          ///< the layout of draws that keep none
};

/// Decodes UTF-8; a malformed byte becomes U+FFFD.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out);

} // namespace render
