/*
 * Casts a ray by testing the box colliders of each object whose layer passes the mask, keeping the
 * nearest hit so far.
 */
#include "physics.h"

#include "box_collider.h"
#include "engine/app.h"
#include "engine/game_object.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) const {
    const float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is refused along with a zero direction and a
    // negative distance.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    // Makes distances world units: direction (0,0,2) with a maxDistance of 5 reaches 5 units, not
    // 10.
    const Ray unit{ray.origin, ray.direction / length};
    std::optional<RaycastHit> best;
    for (GameObject* object : app_.world().all()) {
        const int layer = object->layer();
        // The range check comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined.
        if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) {
            continue;
        }
        for (BoxCollider* collider : object->getComponents<BoxCollider>()) {
            if (!collider->isActiveAndEnabled()) {
                continue;
            }
            const float limit = best ? best->distance : maxDistance;
            if (auto hit = collider->intersect(unit, limit);
                hit && (!best || hit->distance < best->distance)) {
                best = RaycastHit{object, collider, unit.point(hit->distance), hit->normal,
                                  hit->distance};
            }
        }
    }
    return best;
}

} // namespace engine
