// Ray: a half line in world space, as cameras make them and physics casts them.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    /// Unit length when made by a camera; Physics normalises what it is given.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace engine
