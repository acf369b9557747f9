// TextLayout: the laid-out glyphs of one text element, kept from frame to frame by its drawer and
// redone only when the text's runs, font, pixel size, width or line style change.
//
// A text whose lines never wrap (an ellipsis, or wrapping off) keeps only a window of laid-out
// lines around the rows in view: its block height follows from the line count alone, so a column
// of 100 000 rows costs what its visible rows cost, and scrolling lays out a new window only when
// the view leaves the old one. A wrapping text is laid out whole (where a line breaks moves every
// line after it) and drawn only where it shows.
#pragma once

#include "glyph_atlas.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace render {

/// One glyph laid out: its pen on the baseline in pixels from the block's top left (y down), of
/// line `line` counted within the laid-out lines.
struct PlacedGlyph {
    glm::vec2 pen;
    const Glyph* glyph;
    glm::vec4 color;
    int line;
    std::size_t code; ///< index of its character in the laid-out runs' text
};

/// What a layout depends on besides the runs' version.
struct TextLayoutKey {
    std::uint64_t runsVersion = 0;
    int face = -1;
    int pixelSize = 0;
    float maxWidth = 0.0f;
    bool wrap = true;
    bool ellipsis = false;
    float lineSpacing = 1.0f;
    float linePitch = 0.0f;
    int atlasGeneration = 0; ///< the glyphs laid out live until the atlas is cleared
    bool operator==(const TextLayoutKey&) const = default;
};

/// What best fit's choice of size depends on.
struct TextFitKey {
    std::uint64_t runsVersion = 0;
    int face = -1;
    glm::vec2 size{0.0f};
    float pixelsPerUnit = 0.0f;
    float minSize = 0.0f;
    float maxSize = 0.0f;
    bool wrap = true;
    bool ellipsis = false;
    float keepLinesOf = 0.0f;
    float linePitch = 0.0f;
    bool operator==(const TextFitKey&) const = default;
};

struct TextLayout {
    /// Where line `index` of a text starts in its runs.
    struct LineStart {
        std::size_t run;
        std::size_t offset; ///< byte offset in that run's text
    };

    /// Version 0 never matches: a fresh layout is always laid out.
    static constexpr std::uint64_t kUnversioned = 0;

    bool valid = false;
    TextLayoutKey key;
    bool byLines = false;          ///< lines never wrap: laid out a window at a time
    std::vector<LineStart> starts; ///< every line's start (byLines only)
    int lineCount = 0;             ///< lines of the whole text
    float lineHeight = 0.0f;       ///< pixels from one baseline to the next
    FontMetrics metrics{};

    /// The laid-out window: lines firstLine … firstLine + lineWidths.size() − 1.
    int firstLine = 0;
    std::vector<PlacedGlyph> placed;
    std::vector<float> lineWidths;
    std::vector<std::size_t> lineFirst; ///< first glyph of each laid-out line, then the end

    bool fitValid = false;
    TextFitKey fitKey;
    float fitSize = 0.0f;

    int laidOutLines() const { return static_cast<int>(lineWidths.size()); }
    bool covers(int first, int last) const {
        return first >= firstLine && last < firstLine + laidOutLines();
    }
};

} // namespace render
