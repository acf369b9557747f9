// Physics: ray casts against the box colliders of the world. There is no
// simulation; colliders are found afresh on each cast, so objects made,
// moved, hidden or destroyed count at once.
#pragma once

#include "ray.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>

namespace engine {

class App;
class BoxCollider;
class GameObject;

struct RaycastHit {
    GameObject* object = nullptr;
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    /// Objects on this layer are left out of the default mask.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(App& app) : app_(app) {}

    /// The nearest collider the ray enters within `maxDistance`, among active,
    /// enabled colliders whose object's layer bit is set in `layerMask`. The
    /// hit pointers are valid until the world next changes.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kDefaultRaycastLayers) const;

private:
    App& app_;
};

} // namespace engine
