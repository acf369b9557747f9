// BoxCollider: a box that ray casts can hit, in its object's local space (it
// turns and scales with the object). Only active, enabled colliders count.
#pragma once

#include "engine/component.h"
#include "ray.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";

    /// Centre of the box in the object's local space.
    glm::vec3 center{0.0f};
    /// Full edge lengths in the object's local space.
    glm::vec3 size{1.0f};

    void load(const nlohmann::json& fields, LoadContext& context) override;

    struct Hit {
        float distance;   ///< along the ray's unit direction
        glm::vec3 normal; ///< world space, unit length, facing the ray
    };
    /// Where a ray with a unit direction enters the box, if it does within
    /// `maxDistance`. A ray that starts inside the box does not hit it.
    std::optional<Hit> intersect(const Ray& ray, float maxDistance) const;
};

} // namespace engine
