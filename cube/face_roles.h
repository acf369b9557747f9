// Face roles of a letter die: which of its six faces (numbered 1–6, the die's children 1–6)
// lies in front, at the back, left, right, on top and at the bottom for a given orientation.
//
// Each face has a rest direction in the die's own frame: 1 +x, 2 −y, 3 −x, 4 +y, 5 −z (toward
// the viewer), 6 +z. The roles are found by turning those directions with the die's world
// rotation, so they hold for any orientation; at the 24 quarter-turn orientations they are the
// exact geometric answer.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lexidice {

struct FaceRoles {
    int fface = 0; ///< front, toward the viewer
    int bface = 0; ///< back
    int lface = 0; ///< left
    int rface = 0; ///< right
    int tface = 0; ///< top
    int dface = 0; ///< bottom

    friend bool operator==(const FaceRoles&, const FaceRoles&) = default;
};

/// The outward direction of face `face` (1–6) in the die's own frame.
glm::vec3 restDirection(int face);
/// The face on the other side: 1–3, 2–4, 5–6.
int oppositeFace(int face);
/// The roles of a die whose world rotation is `rotation`. Off the quarter turns the face
/// nearest each direction wins; the result is always a permutation of 1–6.
FaceRoles faceRolesOf(const glm::quat& rotation);

} // namespace lexidice
