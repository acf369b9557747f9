// The single-purpose pictures: sound levels, the error mark, the card background and
// the application icon.
#include "icon_kit.h"
#include "icons.h"

namespace genassets {

std::vector<Canvas> soundLevelIcons() {
    std::vector<Canvas> icons;
    constexpr Vec2 box{38, 64};
    constexpr float s = 0.95f;
    for (int level = 0; level <= 4; ++level) {
        Canvas c = blankIcon();
        if (level == 0) {
            paintBody(c, speaker(box, s), palette::mist);
            paintBody(c, unite({line({76, 48}, {108, 80}, 11), line({108, 48}, {76, 80}, 11)}),
                      palette::red);
        } else {
            paintBody(c, unite({speaker(box, s), soundWaves(box, s, level)}), palette::paper);
        }
        icons.push_back(std::move(c));
    }
    return icons;
}

Canvas errorIcon() {
    Canvas c = blankIcon();
    paintBody(c, circle({64, 64}, 52), palette::red);
    c.fill(unite({line({44, 44}, {84, 84}, 16), line({84, 44}, {44, 84}, 16)}), palette::paper);
    return c;
}

// White, so the image colour of the card gives its tint; the border darkens in small
// steps towards the edge, which reads as a soft inner bevel after tinting.
Canvas cardBackground() {
    constexpr float size = 256;
    constexpr Vec2 mid{size / 2, size / 2};
    Canvas c(static_cast<int>(size), static_cast<int>(size));
    c.fill(roundRect(mid, {size / 2, size / 2}, 28), hex(0xc8c8c8));
    for (int k = 0; k <= 8; ++k) {
        const float inset = 4.0f + static_cast<float>(k);
        const float t = static_cast<float>(k) / 8.0f;
        const float v = 0.80f + 0.20f * t;
        c.fill(roundRect(mid, {size / 2 - inset, size / 2 - inset}, 28 - inset * 0.6f),
               Rgba{v, v, v, 1});
    }
    return c;
}

Canvas appIcon(const Font& font) {
    Canvas c(256, 256);
    const Sdf top = polygon({{34, 78}, {186, 78}, {226, 38}, {74, 38}});
    const Sdf side = polygon({{186, 78}, {226, 38}, {226, 186}, {186, 226}});
    const Sdf front = roundRect({110, 152}, {76, 74}, 14);
    const Sdf all = grow(unite({top, side, front}), 4);
    c.outline(all, 8, palette::ink);
    c.fill(grow(side, 4), hex(0xcbbfa6));
    c.fill(grow(top, 4), hex(0xe8e0cd));
    c.fillGradient(front, palette::faceTop, palette::faceBottom, 78, 226);
    c.fill(cut(roundRect({110, 152}, {64, 62}, 10), roundRect({110, 152}, {61, 59}, 8)),
           palette::faceLine);
    c.fill(font.glyph(U'L', {112, 153}, 96, 104), palette::letterInk);
    return c;
}

} // namespace genassets
