/*
 * Turns runs of UTF-8 text into placed glyphs and puts them as quads into a UI batch. layout()
 * writes its result to the shared scratch members placed_ and lineWidths_, which clipLines(),
 * fitSize(), caret() and keep() read, so each layout overwrites the one before. The cached draw()
 * settles the size first, calls prepare() when the key has changed, has layOutLines() fill a
 * window of non-wrapping lines, and then draws the lines in view. Layout works in pixels with y
 * down from the block's top; drawing and the caret convert to local units with y up.
 */
#include "text_painter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace render {

namespace {

/// Pixels from one baseline to the next.
float lineHeightOf(const TextStyle& style, const FontMetrics& m) {
    // A positive linePitch is used as it stands, without lineSpacing, so the pitch stays the same
    // at each size that best fit tries.
    return style.linePitch > 0.0f ? style.linePitch : m.lineHeight * style.lineSpacing;
}

} // namespace

// Appends to `out` without clearing it, which lets layout() gather several runs in one list. Each
// byte that starts no complete sequence becomes one U+FFFD, and decoding goes on at the next byte.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; a continuation byte in lead
        // position gives -1.
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        // Also catches a sequence cut off by the end of the text, such as a final 0xE2, before its
        // missing bytes are read.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2
        // 82 AC gives 0x2, then 0x82, then 0x20AC, the euro sign.
        char32_t code = extra == 0 ? c : static_cast<char32_t>(c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(ok ? code : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so the byte that broke it is
        // decoded in its own right.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
}

// Places glyphs from left to right and returns the block's width and height in pixels. Each
// newline and each wrap adds one line to the first, so empty text still has one line of width 0
// and a full line's height.
glm::vec2 TextPainter::layout(const std::vector<GlyphRun>& runs, const TextStyle& style,
                              int pixelSize, float maxWidth) {
    placed_.clear();
    lineWidths_.clear();
    codes_.clear();
    codeRun_.clear();
    for (size_t r = 0; r < runs.size(); ++r) {
        decodeUtf8(runs[r].text, codes_);
        // resize() fills only the new entries, so each character keeps the number of its own run:
        // runs "ab" and "c" give 0, 0, 1.
        codeRun_.resize(codes_.size(), r);
    }
    const FontMetrics m = atlas_.metrics(style.face, pixelSize);
    const float lineHeight = lineHeightOf(style, m);
    float x = 0.0f;
    int line = 0;
    size_t lineStart = 0;        // first glyph of the current line in placed_
    size_t lastSpace = SIZE_MAX; // placed_ index just after the last space on this line
    float widthAtSpace = 0.0f;
    auto newLine = [&](float width) {
        lineWidths_.push_back(width);
        ++line;
        x = 0.0f;
        lineStart = placed_.size();
        lastSpace = SIZE_MAX;
    };
    for (size_t i = 0; i < codes_.size(); ++i) {
        const char32_t code = codes_[i];
        if (code == U'\n') {
            newLine(x);
            continue;
        }
        const GlyphRun& run = runs[codeRun_[i]];
        const Glyph* g = atlas_.glyph(style.face, pixelSize, run.bold, code);
        // A character without a glyph takes no room, so placed_ can be shorter than codes_; each
        // placed glyph therefore stores its character's index.
        if (g == nullptr) {
            continue;
        }
        // A space may hang over the edge instead of starting a line, and a word with no space
        // before it on its line runs past maxWidth unbroken. With advances of 10 and maxWidth 45,
        // "ab cd" overflows at d: c moves from x = 30 to 0 on the next line and d follows at 10.
        if (style.wrap && !style.ellipsis && maxWidth > 0.0f && x + g->advance > maxWidth &&
            code != U' ' && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            // Move the word after the last space down to a new line; when that space
            // is the line's last glyph, this glyph alone starts the new line.
            const float shift = lastSpace < placed_.size() ? placed_[lastSpace].pen.x : x;
            const size_t moveFrom = lastSpace;
            // The width up to the space, not past it (20 in "ab cd"), so a trailing space doesn't
            // push centred or right-aligned lines aside.
            lineWidths_.push_back(widthAtSpace);
            ++line;
            for (size_t k = moveFrom; k < placed_.size(); ++k) {
                placed_[k].pen.x -= shift;
                placed_[k].line = line;
            }
            x -= shift;
            lineStart = moveFrom;
            lastSpace = SIZE_MAX;
        }
        placed_.push_back({{x, 0.0f}, g, run.color, line, i});
        x += g->advance;
        if (code == U' ') {
            widthAtSpace = placed_.back().pen.x;
            lastSpace = placed_.size();
        }
    }
    // The last line has no newline to close it, so it is added here; text ending in a newline gets
    // an empty last line.
    lineWidths_.push_back(x);
    // Clipping comes before the widths are compared, so the returned width is that of the
    // shortened lines.
    if (style.ellipsis && maxWidth > 0.0f) {
        clipLines(runs, style, pixelSize, maxWidth);
    }
    float width = 0.0f;
    for (float w : lineWidths_) {
        width = std::max(width, w);
    }
    for (Placed& p : placed_) {
        // Baselines are set last, once wrapping can no longer move a glyph to another line.
        p.pen.y = m.ascender + static_cast<float>(p.line) * lineHeight;
    }
    // The pitch counts between baselines only. Three lines at a pitch of 20 with ascender 15 and
    // descender -5 make 2 × 20 + 20 = 60.
    const float height =
        static_cast<float>(lineWidths_.size() - 1) * lineHeight + m.ascender - m.descender;
    return {width, height};
}

// Shortens each line that is too wide and ends it with an ellipsis. It relies on placed_ being
// sorted by line, and copies into clipped_ because a cut line can change its number of glyphs.
void TextPainter::clipLines(const std::vector<GlyphRun>& runs, const TextStyle& style,
                            int pixelSize, float maxWidth) {
    clipped_.clear();
    size_t begin = 0;
    for (size_t line = 0; line < lineWidths_.size(); ++line) {
        size_t end = begin;
        while (end < placed_.size() && placed_[end].line == static_cast<int>(line)) {
            ++end;
        }
        // Best fit takes a line within half a pixel as fitting.
        if (lineWidths_[line] <= maxWidth + 0.5f || begin == end) {
            clipped_.insert(clipped_.end(), placed_.begin() + static_cast<std::ptrdiff_t>(begin),
                            placed_.begin() + static_cast<std::ptrdiff_t>(end));
            begin = end;
            continue;
        }
        // The mark is as bold as the line's start and has the colour of the first glyph it hides.
        size_t cut = begin;
        const bool bold = runs[codeRun_[placed_[begin].code]].bold;
        const Glyph* mark = atlas_.glyph(style.face, pixelSize, bold, U'\u2026');
        // Room is kept for the mark before glyphs are counted. With maxWidth 50 and advances of
        // 10, mark included, a line of seven glyphs keeps four, and the mark at x = 40 ends at 50.
        // If the font has no mark, the line is simply cut.
        const float room = maxWidth - (mark != nullptr ? mark->advance : 0.0f);
        while (cut < end && placed_[cut].pen.x + placed_[cut].glyph->advance <= room) {
            ++cut;
        }
        // A space before the mark would read as a gap in the text.
        while (cut > begin && codes_[placed_[cut - 1].code] == U' ') {
            --cut;
        }
        clipped_.insert(clipped_.end(), placed_.begin() + static_cast<std::ptrdiff_t>(begin),
                        placed_.begin() + static_cast<std::ptrdiff_t>(cut));
        // The mark also takes the character index of the first hidden glyph, so caret() finds the
        // mark for that index.
        const Placed& first = placed_[std::min(cut, end - 1)];
        // When not even one glyph fits beside the mark, the mark stands alone at the line's start.
        const float x =
            cut > begin ? placed_[cut - 1].pen.x + placed_[cut - 1].glyph->advance : 0.0f;
        lineWidths_[line] = x;
        if (mark != nullptr) {
            clipped_.push_back({{x, 0.0f}, mark, first.color, first.line, first.code});
            lineWidths_[line] = x + mark->advance;
        }
        begin = end;
    }
    placed_.swap(clipped_);
}

// Halves the range of sizes by laying the text out at each trial size, and returns the result in
// local units. The scratch members then hold the last size tried, which need not be the one
// returned, so callers lay out again before using glyphs.
float TextPainter::fitSize(const std::vector<GlyphRun>& runs, const TextStyle& style,
                           const glm::vec2& size, float pixelsPerUnit) {
    // The largest whole pixel size in [min, max] whose block fits; text that
    // never fits takes the minimum.
    int lo = std::max(1, static_cast<int>(std::floor(style.minSize * pixelsPerUnit)));
    // If the maximum lies below the minimum, the range shrinks to the minimum and the search loop
    // doesn't run.
    int hi = std::max(lo, static_cast<int>(std::floor(style.maxSize * pixelsPerUnit)));
    const glm::vec2 box = size * pixelsPerUnit;
    // Clipped lines always fit: the size is chosen by the lines as they are.
    TextStyle whole = style;
    whole.ellipsis = false;
    // An ellipsis style doesn't wrap. With the ellipsis switched off in this copy, layout() would
    // start to wrap unless wrap is switched off too.
    whole.wrap = whole.wrap && !style.ellipsis;
    size_t lines = ~size_t{0};
    // First fits the text with keepLinesOf as the largest size and counts its lines; the main
    // search then refuses a size that needs more lines. Setting keepLinesOf to 0 in the copy stops
    // the recursion after one level.
    if (style.keepLinesOf > 0.0f) {
        TextStyle design = style;
        design.maxSize = std::min(style.keepLinesOf, style.maxSize);
        design.keepLinesOf = 0.0f;
        const float designSize = fitSize(runs, design, size, pixelsPerUnit);
        layout(runs, whole, std::max(1, static_cast<int>(std::lround(designSize * pixelsPerUnit))),
               box.x);
        lines = lineWidths_.size();
    }
    while (lo < hi) {
        // Rounds up so that the range shrinks: with lo = 4 and hi = 5, rounding down would try 4
        // again and again.
        const int mid = (lo + hi + 1) / 2;
        const glm::vec2 block = layout(runs, whole, mid, box.x);
        if (block.x <= box.x + 0.5f && block.y <= box.y + 0.5f && lineWidths_.size() <= lines) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(lo) / pixelsPerUnit;
}

// Returns the caret's x, bottom and top in local units. The index counts decoded characters across
// all runs, not bytes. Without a font or a scale, the caret stands at the left edge over the
// rectangle's full height.
glm::vec3 TextPainter::caret(const std::vector<GlyphRun>& runs, const TextStyle& style,
                             const glm::vec4& rect, float pixelsPerUnit, int index) {
    if (style.face < 0 || pixelsPerUnit <= 0.0f) {
        return {rect.x, rect.y, rect.y + rect.w};
    }
    const float size =
        style.bestFit ? fitSize(runs, style, {rect.z, rect.w}, pixelsPerUnit) : style.fontSize;
    // Size and rounding match those in draw(), otherwise the caret would drift from the drawn
    // glyphs.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
    const glm::vec2 box = glm::vec2(rect.z, rect.w) * pixelsPerUnit;
    const glm::vec2 block = layout(runs, style, pixelSize, box.x);
    const float unit = 1.0f / pixelsPerUnit;
    const FontMetrics m = atlas_.metrics(style.face, pixelSize);
    // align.y is 1 for top and 0 for bottom. A block 40 high centred in a rectangle from 0 to 100
    // has its top at 100 - 60 × 0.5 = 70.
    const float top = rect.y + rect.w - (rect.w - block.y * unit) * (1.0f - style.align.y);
    // The pen of the first glyph at or after the index; the line's end past the last.
    float penX = lineWidths_.empty() ? 0.0f : lineWidths_.back();
    int line = static_cast<int>(lineWidths_.size()) - 1;
    for (const Placed& p : placed_) {
        // A negative index counts as 0; cast directly to size_t it would become huge and put the
        // caret at the end.
        if (p.code >= static_cast<size_t>(std::max(index, 0))) {
            penX = p.pen.x;
            line = p.line;
            break;
        }
    }
    line = std::max(line, 0);
    const float lineWidth = lineWidths_.empty() ? 0.0f : lineWidths_[static_cast<size_t>(line)];
    const float left = rect.x + (rect.z - lineWidth * unit) * style.align.x;
    const float lineTop = top - static_cast<float>(line) * lineHeightOf(style, m) * unit;
    return {left + penX * unit, lineTop - (m.ascender - m.descender) * unit, lineTop};
}

void TextPainter::draw(const std::vector<GlyphRun>& runs, const TextStyle& style,
                       const glm::vec4& rect, const glm::mat4& localToScreen, float pixelsPerUnit) {
    // The unversioned number forces a new layout on each call, so uncached_ can serve one text
    // after another. With no visible rectangle, all lines are drawn.
    draw(uncached_, TextLayout::kUnversioned, runs, style, rect, localToScreen, pixelsPerUnit,
         std::nullopt);
}

namespace {

/// Screen y follows local y alone: the element is not turned about its normal or edge-on.
bool axisAligned(const glm::mat4& m) {
    // GLM indexes by column first: m[0][1] is what local x adds to screen y, and m[1][0] what
    // local y adds to screen x. Both are measured against the y scale, so the test doesn't depend
    // on zoom.
    constexpr float kEps = 1e-4f;
    return std::abs(m[1][1]) > kEps && std::abs(m[0][1]) <= kEps * std::abs(m[1][1]) &&
           std::abs(m[1][0]) <= kEps * std::abs(m[1][1]);
}

/// A line number in −1 … lineCount: before the first line, a line, or past the last one.
int clampedLine(double line, int lineCount) {
    // Clamps before the cast, since converting a double beyond int's range is undefined.
    return static_cast<int>(std::clamp(line, -1.0, static_cast<double>(lineCount)));
}

} // namespace

float TextPainter::drawnSize(TextLayout& layout, std::uint64_t runsVersion,
                             const std::vector<GlyphRun>& runs, const TextStyle& style,
                             const glm::vec4& rect, float pixelsPerUnit) {
    if (!style.bestFit) {
        return style.fontSize;
    }
    const TextFitKey fit{runsVersion,       style.face,     {rect.z, rect.w}, pixelsPerUnit,
                         style.minSize,     style.maxSize,  style.wrap,       style.ellipsis,
                         style.keepLinesOf, style.linePitch};
    // A fit takes several layouts, so its result is kept until something in the key changes.
    if (runsVersion == TextLayout::kUnversioned || !layout.fitValid || !(layout.fitKey == fit)) {
        layout.fitSize = fitSize(runs, style, {rect.z, rect.w}, pixelsPerUnit);
        layout.fitKey = fit;
        layout.fitValid = true;
    }
    return layout.fitSize;
}

void TextPainter::draw(TextLayout& layout, std::uint64_t runsVersion,
                       const std::vector<GlyphRun>& runs, const TextStyle& style,
                       const glm::vec4& rect, const glm::mat4& localToScreen, float pixelsPerUnit,
                       const std::optional<glm::vec4>& visible) {
    if (style.face < 0 || pixelsPerUnit <= 0.0f || runs.empty()) {
        return;
    }
    const bool fresh = runsVersion == TextLayout::kUnversioned;
    // Fitting fetches glyphs and may clear the atlas, so it runs before the key below reads the
    // atlas generation.
    const float size = drawnSize(layout, runsVersion, runs, style, rect, pixelsPerUnit);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
    const TextLayoutKey key{
        runsVersion,    style.face,        pixelSize,       rect.z * pixelsPerUnit, style.wrap,
        style.ellipsis, style.lineSpacing, style.linePitch, atlas_.generation()};
    if (fresh || !layout.valid || !(layout.key == key)) {
        prepare(layout, key, runs, style);
    }
    const float unit = 1.0f / pixelsPerUnit;
    const FontMetrics& m = layout.metrics;
    // Uses the line count of the whole text, not of the laid-out window, so the block keeps its
    // place while scrolling.
    const float blockHeight =
        static_cast<float>(layout.lineCount - 1) * layout.lineHeight + m.ascender - m.descender;
    // Block's top left in local units.
    const float top = rect.y + rect.w - (rect.w - blockHeight * unit) * (1.0f - style.align.y);
    int first = 0;
    int last = layout.lineCount - 1;
    const float pitch = layout.lineHeight * unit;
    // Without a visible rectangle, with a zero pitch, or on a turned element, rows can't be worked
    // out from screen y, and the full range stays.
    if (visible && pitch > 0.0f && axisAligned(localToScreen)) {
        // Line k covers local y from top − k·pitch − glyph height up to top − k·pitch; a line
        // more on each side takes in accents and descenders beyond the font's box.
        const float sy = localToScreen[1][1];
        const float ty = localToScreen[3][1];
        // Maps the visible edges back to local y. A negative scale reverses them, hence the swap.
        float y0 = (visible->y - ty) / sy;
        float y1 = (visible->y + visible->w - ty) / sy;
        if (y0 > y1) {
            std::swap(y0, y1);
        }
        const float glyphHeight = (m.ascender - m.descender) * unit;
        first = clampedLine(std::floor((top - glyphHeight - y1) / pitch) - 1.0, layout.lineCount);
        last = clampedLine(std::ceil((top - y0) / pitch) + 1.0, layout.lineCount);
    }
    // The values -1 and lineCount mark a view wholly above or below the text; after this trimming
    // they leave first > last, and nothing is drawn.
    first = std::max(first, 0);
    last = std::min(last, layout.lineCount - 1);
    if (first > last) {
        return;
    }
    if (layout.byLines && !layout.covers(first, last)) {
        // A view's worth of lines on each side: scrolling by less than a view lays out nothing.
        const int margin = last - first + 1;
        layOutLines(layout, runs, style, std::max(0, first - margin),
                    std::min(layout.lineCount - 1, last + margin));
    }
    auto toScreen = [&](float lx, float ly) {
        const glm::vec4 p = localToScreen * glm::vec4(lx, ly, 0.0f, 1.0f);
        return glm::vec2(p);
    };
    // Pens count from the top of the window, so the height of the lines before it is added back.
    const float windowTop = static_cast<float>(layout.firstLine) * layout.lineHeight;
    const int from = std::max(first, layout.firstLine);
    const int to = std::min(last, layout.firstLine + layout.laidOutLines() - 1);
    // The halo is the glyph drawn again around itself in a light colour; every halo of a line
    // goes first, so none covers a neighbouring glyph's ink.
    const float haloRadius = std::max(1.0f, static_cast<float>(pixelSize) * 0.07f) * unit;
    // The diagonals use 0.7071 so that all eight copies lie at the same distance from the glyph.
    static constexpr std::array<glm::vec2, 8> kHaloSteps{{{1, 0},
                                                          {-1, 0},
                                                          {0, 1},
                                                          {0, -1},
                                                          {0.7071f, 0.7071f},
                                                          {-0.7071f, 0.7071f},
                                                          {0.7071f, -0.7071f},
                                                          {-0.7071f, -0.7071f}}};
    for (int k = from; k <= to; ++k) {
        const auto line = static_cast<size_t>(k - layout.firstLine);
        // Each line is aligned by its own width, not by the block's.
        const float left = rect.x + (rect.z - layout.lineWidths[line] * unit) * style.align.x;
        auto glyphs = [&](bool halo) {
            for (size_t i = layout.lineFirst[line]; i < layout.lineFirst[line + 1]; ++i) {
                const Placed& p = layout.placed[i];
                const Glyph& g = *p.glyph;
                // Glyphs without a bitmap, such as spaces, have nothing to draw; their advance is
                // already in the following pens.
                if (g.size.x == 0 || g.size.y == 0) {
                    continue;
                }
                const float x0 = left + (p.pen.x + static_cast<float>(g.bearing.x)) * unit;
                // The bearing rises from the baseline to the bitmap's top edge, so it is taken off
                // the downward pen before y is flipped.
                const float y1 =
                    top - (windowTop + p.pen.y - static_cast<float>(g.bearing.y)) * unit;
                const float x1 = x0 + static_cast<float>(g.size.x) * unit;
                const float y0 = y1 - static_cast<float>(g.size.y) * unit;
                auto put = [&](glm::vec2 d, const glm::vec4& color) {
                    batch_.quad({toScreen(x0 + d.x, y0 + d.y), toScreen(x0 + d.x, y1 + d.y),
                                 toScreen(x1 + d.x, y1 + d.y), toScreen(x1 + d.x, y0 + d.y)},
                                g.uv0, g.uv1, color, atlas_.texture(), UiBatch::Mode::Glyph);
                };
                if (!halo) {
                    put({0, 0}, p.color);
                } else if (relativeLuminance(p.color) < style.haloBelowLuminance) {
                    glm::vec4 c = style.haloColor;
                    // The halo fades along with its text.
                    c.a *= p.color.a;
                    for (const glm::vec2& step : kHaloSteps) {
                        put(step * haloRadius, c);
                    }
                }
            }
        };
        if (style.haloBelowLuminance > 0.0f) {
            glyphs(true);
        }
        glyphs(false);
    }
}

// Decodes each sRGB channel to linear light before weighting, and ignores alpha. White gives 1,
// pure blue 0.0722 and mid grey 0.5 about 0.21.
float relativeLuminance(const glm::vec4& c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

glm::vec2 TextPainter::layoutSteady(const std::vector<GlyphRun>& runs, const TextStyle& style,
                                    int pixelSize, float maxWidth) {
    // A full atlas is cleared while glyphs are fetched, which drops the ones fetched before:
    // lay out once more into the cleared atlas, where the whole text fits.
    const int generation = atlas_.generation();
    const glm::vec2 block = layout(runs, style, pixelSize, maxWidth);
    // An unchanged generation means that the glyph pointers in placed_ still hold.
    if (atlas_.generation() == generation) {
        return block;
    }
    return layout(runs, style, pixelSize, maxWidth);
}

// Starts a layout over for a new key. A wrapping text is laid out here in full; for other texts
// only the line starts are recorded, and the empty window makes covers() fail, so draw() calls
// layOutLines() next.
void TextPainter::prepare(TextLayout& layout, const TextLayoutKey& key,
                          const std::vector<GlyphRun>& runs, const TextStyle& style) {
    layout.valid = true;
    layout.key = key;
    layout.metrics = atlas_.metrics(style.face, key.pixelSize);
    layout.lineHeight = lineHeightOf(style, layout.metrics);
    // The exact opposite of the wrap condition in layout(). The two must change together, or the
    // recorded starts would no longer match the laid-out lines.
    layout.byLines = !(style.wrap && !style.ellipsis && key.maxWidth > 0.0f);
    layout.starts.clear();
    layout.placed.clear();
    layout.lineWidths.clear();
    layout.lineFirst.clear();
    layout.firstLine = 0;
    if (layout.byLines) {
        layout.starts.push_back({0, 0});
        for (size_t r = 0; r < runs.size(); ++r) {
            const std::string& t = runs[r].text;
            for (size_t at = t.find('\n'); at != std::string::npos; at = t.find('\n', at + 1)) {
                // The start may equal the length of its run's text; the line then begins with the
                // next run.
                layout.starts.push_back({r, at + 1});
            }
        }
        layout.lineCount = static_cast<int>(layout.starts.size());
        return;
    }
    layoutSteady(runs, style, key.pixelSize, key.maxWidth);
    // Laying out may have cleared the atlas and raised its generation. With the old number in the
    // key, the next draw would find a mismatch and lay the text out again.
    layout.key.atlasGeneration = atlas_.generation();
    keep(layout, 0);
    layout.lineCount = layout.laidOutLines();
}

// Copies the text of lines `first` to `last` into window_, keeping each run's colour and weight,
// and lays out just that part.
void TextPainter::layOutLines(TextLayout& layout, const std::vector<GlyphRun>& runs,
                              const TextStyle& style, int first, int last) {
    const TextLayout::LineStart begin = layout.starts[static_cast<size_t>(first)];
    // The window ends before the line break that ends its last line, or with the text.
    TextLayout::LineStart end{runs.size() - 1, runs.back().text.size()};
    if (static_cast<size_t>(last) + 1 < layout.starts.size()) {
        end = layout.starts[static_cast<size_t>(last) + 1];
        // Steps back over the newline. A later line's start is at least 1, as it follows a newline
        // in the same run, so this can't wrap below 0.
        --end.offset;
    }
    window_.clear();
    for (size_t r = begin.run; r <= end.run; ++r) {
        const size_t from = r == begin.run ? begin.offset : 0;
        const size_t to = r == end.run ? end.offset : runs[r].text.size();
        if (to > from) {
            window_.push_back({runs[r].text.substr(from, to - from), runs[r].color, runs[r].bold});
        }
    }
    layoutSteady(window_, style, layout.key.pixelSize, layout.key.maxWidth);
    layout.key.atlasGeneration = atlas_.generation();
    keep(layout, first);
    // The window holds last - first newlines and doesn't wrap, which gives one line more than
    // that.
    assert(layout.laidOutLines() == last - first + 1 && "one laid-out line per text line");
}

// Takes over the scratch results by swapping, so no glyphs are copied and the old buffers become
// scratch for the next layout. lineFirst gets one entry more than there are lines, so that draw()
// can read the end of the last one.
void TextPainter::keep(TextLayout& layout, int first) {
    layout.firstLine = first;
    layout.placed.swap(placed_);
    layout.lineWidths.swap(lineWidths_);
    layout.lineFirst.assign(layout.lineWidths.size() + 1, layout.placed.size());
    size_t line = 0;
    layout.lineFirst[0] = 0;
    for (size_t i = 0; i < layout.placed.size(); ++i) {
        while (static_cast<size_t>(layout.placed[i].line) > line) {
            layout.lineFirst[++line] = i;
        }
    }
    // Empty lines at the end start where the glyphs stop, so drawing them loops zero times.
    while (line + 1 < layout.lineWidths.size()) {
        layout.lineFirst[++line] = layout.placed.size();
    }
}

} // namespace render
