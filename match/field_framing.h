// Where the cameras stand for the home view, and the zoom's steps. A camera keeps the position
// the match worked out for it wherever the whole field is in sight from there; otherwise it
// stands in front of the field's centre, just far enough back for all of it. The test uses the
// angle of the viewport's narrower side, so one position serves a wide and a tall window alike.
#pragma once

#include <glm/vec3.hpp>

namespace lexidice {

/// Centre to centre of neighbouring dice, and a die's edge (a 0.2 gap between them).
inline constexpr float kDieSpacing = 2.6f;
inline constexpr float kDieSize = 2.4f;

/// The world box of an n × n field whose die (0, 0) stands at `firstDie` (scale 1).
struct FieldBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
FieldBox fieldBox(const glm::vec3& firstDie, int n);

/// Whether every corner of the box's front (the side facing a camera at `eye` looking along
/// +z) lies within the view whose narrower half-angle has tangent `tanHalf`.
bool fieldInSight(const glm::vec3& eye, const FieldBox& box, float tanHalf);

/// The home position of a camera looking along +z: `planned` when the field is in sight from
/// there, else centred on the field at the distance where it fills most of the narrower side.
glm::vec3 homeCameraPosition(const glm::vec3& planned, const FieldBox& box, float tanHalf);

/// The tangent of the half-angle across the narrower side of a perspective view with
/// vertical field of view `fovDegrees` and `aspect` (width / height).
float narrowerTanHalf(float fovDegrees, float aspect);

/// The zoom in steps of 0.01 of the field's scale: level 0 is scale 1, the bounds are the
/// scales 1.36 and 0.34.
inline constexpr int kZoomInSteps = 36;
inline constexpr int kZoomOutSteps = 66;
/// The level nearest to a field scale, within the bounds.
int zoomLevelOf(float scale);
/// The field scale of a level (exactly 1.36 and 0.34 at the bounds).
float zoomScaleOf(int level);
/// A lit die's light range at a level: the home range grown by 0.057 per step in and shrunk
/// by 0.041 per step out, so the light keeps to its die as the die grows or shrinks.
float zoomLightRangeOf(int level, float homeRange);

} // namespace lexidice
