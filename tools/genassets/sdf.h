// Signed distance shapes for the icon painter.
//
// Every shape is a function from a point (pixels, y down) to its signed distance from
// the shape's edge: negative inside, positive outside. The painter turns the distance
// into coverage, so edges come out anti-aliased at any size without supersampling.
// Combinations (union, cut, offset) keep the sign right; their distances are exact
// outside and close enough inside for one-pixel edge blending.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

namespace genassets {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
float dot(Vec2 a, Vec2 b);
float length(Vec2 a);

using Sdf = std::function<float(Vec2)>;

Sdf circle(Vec2 centre, float radius);
/// A rectangle of half extents `half` around `centre`, corners rounded by `radius`.
Sdf roundRect(Vec2 centre, Vec2 half, float radius);
/// A stroke from a to b with round caps; `width` is the full stroke width.
Sdf line(Vec2 a, Vec2 b, float width);
/// A closed polygon (any winding, may be concave).
Sdf polygon(std::vector<Vec2> points);
inline Sdf triangle(Vec2 a, Vec2 b, Vec2 c) {
    return polygon({a, b, c});
}
/// A circle outline of the given stroke width.
Sdf ring(Vec2 centre, float radius, float width);
/// A stroked arc with round caps from angle `from` to `to` (degrees, clockwise on
/// screen from the +x axis, `to` > `from`).
Sdf arc(Vec2 centre, float radius, float width, float from, float to);
/// A filled arrowhead whose tip is at `tip`, pointing along the angle (degrees).
Sdf arrowHead(Vec2 tip, float angle, float length, float width);

Sdf unite(std::initializer_list<Sdf> shapes);
Sdf unite(std::vector<Sdf> shapes);
/// `shape` with `hole` taken out.
Sdf cut(Sdf shape, Sdf hole);
Sdf intersect(Sdf a, Sdf b);
/// Grows (positive) or shrinks (negative) a shape by `by` pixels.
Sdf grow(Sdf shape, float by);
/// The shape turned by `degrees` (clockwise on screen) about `pivot`.
Sdf rotate(Sdf shape, Vec2 pivot, float degrees);

/// The point at `radius` from `centre` in the direction of `degrees` (clockwise, +x first).
Vec2 polar(Vec2 centre, float radius, float degrees);

} // namespace genassets
