/*
 * Loads a box and tests rays against it. The ray is taken into the object's local space, where the
 * box is aligned with the axes, and is cut against the three pairs of faces in turn. The last
 * entry among them gives the distance and the face, whose normal is then taken back to world
 * space.
 */
#include "box_collider.h"

#include "engine/game_object.h"
#include "field_reader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

void BoxCollider::load(const nlohmann::json& f, LoadContext& /*context*/) {
    fields::read(f, "center", center);
    fields::read(f, "size", size);
    bool on = enabled();
    fields::read(f, "enabled", on);
    setEnabled(on);
}

std::optional<BoxCollider::Hit> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    // A flattened object has no inside to hit (and no inverse).
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
        return std::nullopt;
    }
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // The direction stays unnormalised so that the local ray parameter equals
    // the world distance along the unit world direction.
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
    const glm::vec3 dir = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // The absolute value lets a negative size describe the same box as a positive one.
    const glm::vec3 half = glm::abs(size) * 0.5f;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it either misses the box or is
        // unrestricted on this axis. Skipping it also avoids dividing by nearly zero.
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (-half[axis] - origin[axis]) / dir[axis];
        float t1 = (half[axis] - origin[axis]) / dir[axis];
        float sign = -1.0f; // entering through the lower face
        // The smaller parameter is the entry. With half 0.5, origin 2 and direction -1, t0 is 2.5
        // and t1 is 1.5; after the swap the ray enters at 1.5 through the upper face.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        // The ray leaves one pair of faces before it enters another, so it passes beside the box.
        if (tEnter > tExit) {
            return std::nullopt;
        }
    }
    // No axis is set when the direction was near zero on all three. A negative entry means the box
    // is behind the ray or around its start.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) {
        return std::nullopt;
    }
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    // Normals transform by the inverse transpose, and toLocal already is the inverse; this keeps
    // the normal perpendicular to its face under uneven scale.
    const glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    return Hit{tEnter, normal};
}

} // namespace engine
