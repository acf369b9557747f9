/*
 * Builds shapes as closures that map a point to a signed distance. Basic shapes compute it from
 * their geometry, while the combining functions hold other shapes and call them for each point, so
 * a picture is a tree evaluated from the top. Closures capture their arguments by value and share
 * no state, so a shape outlives the variables it was made from.
 */
#include "sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace genassets {

namespace {

constexpr float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

} // namespace

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}

Vec2 polar(Vec2 centre, float radius, float degrees) {
    return {centre.x + radius * std::cos(radians(degrees)),
            centre.y + radius * std::sin(radians(degrees))};
}

Sdf circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return length(p - centre) - radius; };
}

Sdf roundRect(Vec2 centre, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // Measures from the centre of the corner arc, with symmetry folding all four corners into
        // one. With half 10 and radius 2, a point 13 to the right of the centre gives qx 5 and qy
        // -8, so 5 + 0 - 2 = 3 pixels outside.
        const float qx = std::abs(p.x - centre.x) - half.x + radius;
        const float qy = std::abs(p.y - centre.y) - half.y + radius;
        const Vec2 outside{std::max(qx, 0.0f), std::max(qy, 0.0f)};
        return length(outside) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf line(Vec2 a, Vec2 b, float width) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a;
        const Vec2 ba = b - a;
        const float len2 = dot(ba, ba);
        // When a equals b the guard avoids dividing by zero, and the stroke becomes a dot.
        const float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return length(pa - ba * h) - width * 0.5f;
    };
}

// Distance to the nearest edge, with the sign from the even-odd crossing rule.
Sdf polygon(std::vector<Vec2> points) {
    return [pts = std::move(points)](Vec2 p) {
        float best = dot(p - pts[0], p - pts[0]);
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included. Neighbouring
        // points must differ, because the edge's squared length is a divisor.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 e = pts[j] - pts[i];
            const Vec2 w = p - pts[i];
            const float h = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
            const Vec2 d = w - e * h;
            best = std::min(best, dot(d, d));
            const bool up = pts[i].y <= p.y;
            const bool down = pts[j].y > p.y;
            const float side = e.x * w.y - e.y * w.x;
            // An edge counts only if one end is at or above the point's height and the other
            // below, so a shared corner is not counted twice. The side test keeps crossings to the
            // right of the point.
            if (up == down && ((up && side > 0) || (!up && side < 0))) {
                inside = !inside;
            }
        }
        return inside ? -std::sqrt(best) : std::sqrt(best);
    };
}

Sdf ring(Vec2 centre, float radius, float width) {
    return [=](Vec2 p) { return std::abs(length(p - centre) - radius) - width * 0.5f; };
}

Sdf arc(Vec2 centre, float radius, float width, float from, float to) {
    const Vec2 a = polar(centre, radius, from);
    const Vec2 b = polar(centre, radius, to);
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
        // atan2 gives -180 to 180, so the angle is lifted into the arc's range. For an arc from
        // 200 to 340, straight up is -90 and becomes 270, which lies on the stroke.
        while (angle < from) {
            angle += 360.0f;
        }
        if (angle <= to) {
            return std::abs(length(d) - radius) - width * 0.5f;
        }
        // Beyond the sweep the nearer end point decides, which makes the round caps.
        return std::min(length(p - a), length(p - b)) - width * 0.5f;
    };
}

Sdf arrowHead(Vec2 tip, float angle, float len, float width) {
    const Vec2 back = polar(tip, len, angle + 180.0f);
    const Vec2 left = polar(back, width * 0.5f, angle - 90.0f);
    const Vec2 right = polar(back, width * 0.5f, angle + 90.0f);
    return triangle(tip, left, right);
}

Sdf unite(std::vector<Sdf> shapes) {
    return [s = std::move(shapes)](Vec2 p) {
        float d = s.front()(p);
        for (std::size_t i = 1; i < s.size(); ++i) {
            d = std::min(d, s[i](p));
        }
        return d;
    };
}

Sdf unite(std::initializer_list<Sdf> shapes) {
    return unite(std::vector<Sdf>(shapes));
}

Sdf cut(Sdf shape, Sdf hole) {
    return [=](Vec2 p) { return std::max(shape(p), -hole(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf grow(Sdf shape, float by) {
    return [=](Vec2 p) { return shape(p) - by; };
}

Sdf rotate(Sdf shape, Vec2 pivot, float degrees) {
    // The point is turned backwards instead of the shape forwards. The sine and cosine are worked
    // out once, not per point.
    const float c = std::cos(radians(-degrees));
    const float s = std::sin(radians(-degrees));
    return [=](Vec2 p) {
        const Vec2 d = p - pivot;
        return shape({pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c});
    };
}

} // namespace genassets
