#include "cube/face_roles.h"

#include <array>
#include <cassert>

namespace lexidice {

namespace {

constexpr std::array<glm::vec3, 7> kRest{{
    {0, 0, 0}, // unused: faces count from 1
    {1, 0, 0},
    {0, -1, 0},
    {-1, 0, 0},
    {0, 1, 0},
    {0, 0, -1},
    {0, 0, 1},
}};

/// The face whose turned rest direction points most along `world`, skipping faces `a` and `b`.
int faceToward(const glm::quat& rotation, const glm::vec3& world, int a = 0, int b = 0) {
    int best = 0;
    float bestDot = -2.0f;
    for (int k = 1; k <= 6; ++k) {
        if (k == a || k == b) {
            continue;
        }
        const float d = glm::dot(rotation * kRest[static_cast<size_t>(k)], world);
        if (d > bestDot) {
            bestDot = d;
            best = k;
        }
    }
    return best;
}

/// The face whose rest direction is `direction` (one of the six axis vectors).
int faceWithRest(const glm::vec3& direction) {
    for (int k = 1; k <= 6; ++k) {
        if (glm::dot(kRest[static_cast<size_t>(k)], direction) > 0.5f) {
            return k;
        }
    }
    assert(false && "not an axis direction");
    return 0;
}

} // namespace

glm::vec3 restDirection(int face) {
    assert(face >= 1 && face <= 6 && "faces are numbered 1-6");
    return kRest[static_cast<size_t>(face)];
}

int oppositeFace(int face) {
    static constexpr std::array<int, 7> kOpposite{0, 3, 4, 1, 2, 6, 5};
    assert(face >= 1 && face <= 6 && "faces are numbered 1-6");
    return kOpposite[static_cast<size_t>(face)];
}

FaceRoles faceRolesOf(const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    FaceRoles r;
    r.fface = faceToward(q, {0, 0, -1});
    r.bface = oppositeFace(r.fface);
    r.tface = faceToward(q, {0, 1, 0}, r.fface, r.bface);
    r.dface = oppositeFace(r.tface);
    // Choosing right by the cross product keeps the roles a proper (unmirrored) die even
    // when the die is caught half-way through a turn.
    r.rface = faceWithRest(glm::cross(restDirection(r.fface), restDirection(r.tface)));
    r.lface = oppositeFace(r.rface);
    return r;
}

} // namespace lexidice
