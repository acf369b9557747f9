#include "text_painter.h"

#include <algorithm>
#include <cmath>

namespace render {

void decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? c : static_cast<char32_t>(c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(ok ? code : 0xFFFD);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
}

glm::vec2 TextPainter::layout(const std::vector<GlyphRun>& runs, const TextStyle& style,
                              int pixelSize, float maxWidth) {
    placed_.clear();
    lineWidths_.clear();
    codes_.clear();
    codeRun_.clear();
    for (size_t r = 0; r < runs.size(); ++r) {
        decodeUtf8(runs[r].text, codes_);
        codeRun_.resize(codes_.size(), r);
    }
    const FontMetrics m = atlas_.metrics(style.face, pixelSize);
    const float lineHeight = m.lineHeight * style.lineSpacing;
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
        if (g == nullptr) {
            continue;
        }
        if (style.wrap && !style.ellipsis && maxWidth > 0.0f && x + g->advance > maxWidth &&
            code != U' ' && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            // Move the word after the last space down to a new line; when that space
            // is the line's last glyph, this glyph alone starts the new line.
            const float shift = lastSpace < placed_.size() ? placed_[lastSpace].pen.x : x;
            const size_t moveFrom = lastSpace;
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
    lineWidths_.push_back(x);
    if (style.ellipsis && maxWidth > 0.0f) {
        clipLines(runs, style, pixelSize, maxWidth);
    }
    float width = 0.0f;
    for (float w : lineWidths_) {
        width = std::max(width, w);
    }
    for (Placed& p : placed_) {
        p.pen.y = m.ascender + static_cast<float>(p.line) * lineHeight;
    }
    const float height =
        static_cast<float>(lineWidths_.size() - 1) * lineHeight + m.ascender - m.descender;
    return {width, height};
}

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
        const Placed& first = placed_[std::min(cut, end - 1)];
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

float TextPainter::fitSize(const std::vector<GlyphRun>& runs, const TextStyle& style,
                           const glm::vec2& size, float pixelsPerUnit) {
    // The largest whole pixel size in [min, max] whose block fits; text that
    // never fits takes the minimum.
    int lo = std::max(1, static_cast<int>(std::floor(style.minSize * pixelsPerUnit)));
    int hi = std::max(lo, static_cast<int>(std::floor(style.maxSize * pixelsPerUnit)));
    const glm::vec2 box = size * pixelsPerUnit;
    // Clipped lines always fit: the size is chosen by the lines as they are.
    TextStyle whole = style;
    whole.ellipsis = false;
    whole.wrap = whole.wrap && !style.ellipsis;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const glm::vec2 block = layout(runs, whole, mid, box.x);
        if (block.x <= box.x + 0.5f && block.y <= box.y + 0.5f) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(lo) / pixelsPerUnit;
}

glm::vec3 TextPainter::caret(const std::vector<GlyphRun>& runs, const TextStyle& style,
                             const glm::vec4& rect, float pixelsPerUnit, int index) {
    if (style.face < 0 || pixelsPerUnit <= 0.0f) {
        return {rect.x, rect.y, rect.y + rect.w};
    }
    const float size =
        style.bestFit ? fitSize(runs, style, {rect.z, rect.w}, pixelsPerUnit) : style.fontSize;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
    const glm::vec2 box = glm::vec2(rect.z, rect.w) * pixelsPerUnit;
    const glm::vec2 block = layout(runs, style, pixelSize, box.x);
    const float unit = 1.0f / pixelsPerUnit;
    const FontMetrics m = atlas_.metrics(style.face, pixelSize);
    const float top = rect.y + rect.w - (rect.w - block.y * unit) * (1.0f - style.align.y);
    // The pen of the first glyph at or after the index; the line's end past the last.
    float penX = lineWidths_.empty() ? 0.0f : lineWidths_.back();
    int line = static_cast<int>(lineWidths_.size()) - 1;
    for (const Placed& p : placed_) {
        if (p.code >= static_cast<size_t>(std::max(index, 0))) {
            penX = p.pen.x;
            line = p.line;
            break;
        }
    }
    line = std::max(line, 0);
    const float lineWidth = lineWidths_.empty() ? 0.0f : lineWidths_[static_cast<size_t>(line)];
    const float left = rect.x + (rect.z - lineWidth * unit) * style.align.x;
    const float lineTop = top - static_cast<float>(line) * m.lineHeight * style.lineSpacing * unit;
    return {left + penX * unit, lineTop - (m.ascender - m.descender) * unit, lineTop};
}

void TextPainter::draw(const std::vector<GlyphRun>& runs, const TextStyle& style,
                       const glm::vec4& rect, const glm::mat4& localToScreen, float pixelsPerUnit) {
    if (style.face < 0 || pixelsPerUnit <= 0.0f || runs.empty()) {
        return;
    }
    const float size =
        style.bestFit ? fitSize(runs, style, {rect.z, rect.w}, pixelsPerUnit) : style.fontSize;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
    const glm::vec2 box = glm::vec2(rect.z, rect.w) * pixelsPerUnit;
    const glm::vec2 block = layout(runs, style, pixelSize, box.x);
    const float unit = 1.0f / pixelsPerUnit;
    // Block's top left in local units.
    const float top = rect.y + rect.w - (rect.w - block.y * unit) * (1.0f - style.align.y);
    auto toScreen = [&](float lx, float ly) {
        const glm::vec4 p = localToScreen * glm::vec4(lx, ly, 0.0f, 1.0f);
        return glm::vec2(p);
    };
    for (const Placed& p : placed_) {
        const Glyph& g = *p.glyph;
        if (g.size.x == 0 || g.size.y == 0) {
            continue;
        }
        const float lineWidth = lineWidths_[static_cast<size_t>(p.line)];
        const float left = rect.x + (rect.z - lineWidth * unit) * style.align.x;
        const float x0 = left + (p.pen.x + static_cast<float>(g.bearing.x)) * unit;
        const float y1 = top - (p.pen.y - static_cast<float>(g.bearing.y)) * unit;
        const float x1 = x0 + static_cast<float>(g.size.x) * unit;
        const float y0 = y1 - static_cast<float>(g.size.y) * unit;
        batch_.quad({toScreen(x0, y0), toScreen(x0, y1), toScreen(x1, y1), toScreen(x1, y0)}, g.uv0,
                    g.uv1, p.color, atlas_.texture(), UiBatch::Mode::Glyph);
    }
}

} // namespace render
