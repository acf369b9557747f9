// Shapes and painting habits shared by the icon sheets: one outline width, one set of
// recurring figures (bulb, speaker, person, arrows), so that every sheet looks drawn
// by the same hand.
#pragma once

#include "canvas.h"
#include "palette.h"

#include <vector>

namespace genassets {

/// Edge length of one icon in pixels.
constexpr int kIconSize = 128;
/// Width of the dark outline around every icon body.
constexpr float kOutline = 5.0f;

inline Canvas blankIcon() {
    return Canvas(kIconSize, kIconSize);
}

/// Paints `shape` in `colour` with the dark outline around it.
void paintBody(Canvas& c, const Sdf& shape, Rgba colour);

/// A light bulb whose glass is centred on `glass` (radius 26 × scale).
struct Bulb {
    Vec2 centre;
    float scale = 1;
    Sdf glass;
    Sdf base;
    Sdf silhouette;
    Sdf stripes;
};
Bulb bulb(Vec2 glass, float scale);
/// Paints a bulb, lit (amber with a glow) or dark (grey).
void paintBulb(Canvas& c, const Bulb& b, bool lit);

/// Rays from radius r0 to r1 at the given angles (degrees, clockwise from +x).
Sdf rays(Vec2 centre, float r0, float r1, float width, const std::vector<float>& angles);

/// A straight arrow from `from` to its tip `to`.
Sdf arrow(Vec2 from, Vec2 to, float shaft, float headLength, float headWidth);

/// An arrowhead continuing an arc of `radius` round `centre` that ends at `end`
/// degrees, pointing on round the circle (clockwise when `clockwise`).
Sdf arcHead(Vec2 centre, float radius, float end, bool clockwise, float length, float width);

/// A loudspeaker facing right, its box centred at `centre`.
Sdf speaker(Vec2 centre, float scale);
/// The sound wave arcs in front of a speaker: `count` of them, 0 to 3.
Sdf soundWaves(Vec2 centre, float scale, int count);

/// A head and shoulders figure, `scale` 1 fills an icon.
Sdf person(Vec2 centre, float scale);

/// Two arcs chasing each other round a circle (turn over / refresh).
Sdf circularArrows(Vec2 centre, float radius, float width);

/// A five-pointed star.
Sdf star(Vec2 centre, float outer, float inner, float rotation = -90.0f);

} // namespace genassets
