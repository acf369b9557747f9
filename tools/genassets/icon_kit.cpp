/*
 * Builds the figures that recur across icons as distance shapes, and paints outlined bodies and
 * bulbs. Most functions only combine shapes and return the result; nothing reaches a canvas until
 * it is filled. Figures with a scale are laid out in pixel offsets from an anchor point, and
 * angles are in degrees, growing clockwise because y points down.
 */
#include "icon_kit.h"

#include <cmath>

namespace genassets {

// With the two calls swapped, the ink would bury `colour`.
void paintBody(Canvas& c, const Sdf& shape, Rgba colour) {
    c.outline(shape, kOutline, palette::ink);
    c.fill(shape, colour);
}

// The anchor is the middle of the glass, not of the figure: at scale 1 the bulb reaches 26 pixels
// above it and 60 below.
Bulb bulb(Vec2 g, float s) {
    Bulb b;
    b.centre = g;
    b.scale = s;
    b.glass = unite({circle(g, 26 * s), polygon({{g.x - 22 * s, g.y + 12 * s},
                                                 {g.x + 22 * s, g.y + 12 * s},
                                                 {g.x + 12 * s, g.y + 34 * s},
                                                 {g.x - 12 * s, g.y + 34 * s}})});
    b.base = roundRect({g.x, g.y + 42 * s}, {13 * s, 10 * s}, 4 * s);
    b.silhouette = unite({b.glass, b.base, circle({g.x, g.y + 54 * s}, 6 * s)});
    b.stripes = unite({line({g.x - 10 * s, g.y + 40 * s}, {g.x + 10 * s, g.y + 40 * s}, 3 * s),
                       line({g.x - 9 * s, g.y + 46 * s}, {g.x + 9 * s, g.y + 46 * s}, 3 * s)});
    return b;
}

// The slate goes over the whole silhouette and the glass then covers its own part, leaving slate
// on the base only. The outline follows the joint silhouette, so no ink line separates glass and
// base.
void paintBulb(Canvas& c, const Bulb& b, bool lit) {
    c.outline(b.silhouette, kOutline, palette::ink);
    c.fill(b.silhouette, palette::slate);
    c.fill(b.glass, lit ? palette::amber : palette::mist);
    c.fill(b.stripes, palette::ink);
    if (lit) {
        // A highlight on the glass makes the lit bulb read as glowing at small sizes.
        c.fill(arc(b.centre, 15 * b.scale, 6 * b.scale, 195, 255), palette::amberLight);
    }
}

Sdf rays(Vec2 centre, float r0, float r1, float width, const std::vector<float>& angles) {
    std::vector<Sdf> parts;
    for (float a : angles) {
        parts.push_back(line(polar(centre, r0, a), polar(centre, r1, a), width));
    }
    return unite(parts);
}

Sdf arrow(Vec2 from, Vec2 to, float shaft, float headLength, float headWidth) {
    const Vec2 d = to - from;
    const float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    // The shaft stops at 0.8 of the head's length before the tip, so it overlaps the head without
    // showing beside the point.
    const Vec2 neck = polar(to, headLength * 0.8f, angle + 180.0f);
    return unite(
        {line(from, neck, shaft), grow(arrowHead(to, angle, headLength, headWidth), 1.5f)});
}

Sdf arcHead(Vec2 c, float r, float end, bool clockwise, float len, float width) {
    // Turns the head's length into the angle it spans on the circle: 24.7 pixels at radius 38 is
    // 0.65 radians, about 37 degrees. The head then points along the chord, which follows the
    // bend.
    const float sweep = len / r * 180.0f / 3.14159265f * (clockwise ? 1.0f : -1.0f);
    const Vec2 base = polar(c, r, end);
    const Vec2 tip = polar(c, r, end + sweep);
    const Vec2 d = tip - base;
    return grow(arrowHead(tip, std::atan2(d.y, d.x) * 180.0f / 3.14159265f, len, width), 1.5f);
}

Sdf speaker(Vec2 c, float s) {
    return grow(polygon({{c.x - 20 * s, c.y - 12 * s},
                         {c.x - 4 * s, c.y - 12 * s},
                         {c.x + 16 * s, c.y - 30 * s},
                         {c.x + 16 * s, c.y + 30 * s},
                         {c.x - 4 * s, c.y + 12 * s},
                         {c.x - 20 * s, c.y + 12 * s}}),
                3 * s);
}

Sdf soundWaves(Vec2 c, float s, int count) {
    std::vector<Sdf> arcs;
    for (int i = 0; i < count; ++i) {
        // At scale 1 the radii are 16, 29 and 42 and the half-spans 46, 42 and 38 degrees, so
        // outer waves are longer but open less widely.
        const float r = (16.0f + 13.0f * static_cast<float>(i)) * s;
        const float span = 46.0f - 4.0f * static_cast<float>(i);
        arcs.push_back(arc({c.x + 18 * s, c.y}, r, 8 * s, -span, span));
    }
    // With no waves, a distance of 1e9 everywhere gives zero coverage, so filling the shape paints
    // nothing.
    return arcs.empty() ? Sdf([](Vec2) { return 1e9f; }) : unite(arcs);
}

// The second rectangle cuts the shoulders flat 50 pixels below `c` at scale 1; the head ends at
// `c` and the shoulders start 6 below.
Sdf person(Vec2 c, float s) {
    return unite({circle({c.x, c.y - 20 * s}, 20 * s),
                  intersect(roundRect({c.x, c.y + 34 * s}, {38 * s, 30 * s}, 26 * s),
                            roundRect({c.x, c.y + 28 * s}, {40 * s, 22 * s}, 0))});
}

Sdf circularArrows(Vec2 c, float r, float w) {
    // Two arcs of 125 degrees, half a turn apart. Each head starts 2 degrees before its arc ends,
    // so no gap opens at the join.
    return unite({arc(c, r, w, 195, 320), arc(c, r, w, 15, 140),
                  arcHead(c, r, 318, true, w * 1.9f, w * 2.5f),
                  arcHead(c, r, 138, true, w * 1.9f, w * 2.5f)});
}

Sdf star(Vec2 c, float outer, float inner, float rotation) {
    std::vector<Vec2> pts;
    // Even points are tips and odd ones notches, 36 degrees apart; a rotation of -90 puts the
    // first tip at the top.
    for (int i = 0; i < 10; ++i) {
        pts.push_back(
            polar(c, i % 2 == 0 ? outer : inner, rotation + 36.0f * static_cast<float>(i)));
    }
    return polygon(pts);
}

} // namespace genassets
