#include "match/field_framing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lexidice {

namespace {

/// How much of the narrower side a field that needed moving fills: a thin border stays.
constexpr float kFill = 0.94f;
constexpr float kLightGrowPerStep = 0.057f;
constexpr float kLightShrinkPerStep = 0.041f;

} // namespace

FieldBox fieldBox(const glm::vec3& firstDie, int n) {
    const float half = kDieSize / 2.0f;
    const float span = kDieSpacing * static_cast<float>(std::max(n, 1) - 1);
    // Columns run to the right (+x), rows downward (−y).
    return {{firstDie.x - half, firstDie.y - span - half, firstDie.z - half},
            {firstDie.x + span + half, firstDie.y + half, firstDie.z + half}};
}

bool fieldInSight(const glm::vec3& eye, const FieldBox& box, float tanHalf) {
    // The front corners stand out furthest from the view's axis: the rest of a box seen from
    // in front projects inside them.
    const float depth = box.min.z - eye.z;
    if (!(depth > 0.0f)) {
        return false;
    }
    const float reach = depth * tanHalf;
    return std::max(std::abs(box.min.x - eye.x), std::abs(box.max.x - eye.x)) <= reach &&
           std::max(std::abs(box.min.y - eye.y), std::abs(box.max.y - eye.y)) <= reach;
}

glm::vec3 homeCameraPosition(const glm::vec3& planned, const FieldBox& box, float tanHalf) {
    if (fieldInSight(planned, box, tanHalf) || !(tanHalf > 0.0f)) {
        return planned;
    }
    const float half = std::max(box.max.x - box.min.x, box.max.y - box.min.y) / 2.0f;
    return {(box.min.x + box.max.x) / 2.0f, (box.min.y + box.max.y) / 2.0f,
            box.min.z - half / (tanHalf * kFill)};
}

float narrowerTanHalf(float fovDegrees, float aspect) {
    const float vertical = std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
    return aspect > 0.0f && aspect < 1.0f ? vertical * aspect : vertical;
}

int zoomLevelOf(float scale) {
    const auto level = static_cast<int>(std::lround((scale - 1.0f) * 100.0f));
    return std::clamp(level, -kZoomOutSteps, kZoomInSteps);
}

float zoomScaleOf(int level) {
    return static_cast<float>(100 + std::clamp(level, -kZoomOutSteps, kZoomInSteps)) / 100.0f;
}

float zoomLightRangeOf(int level, float homeRange) {
    const int l = std::clamp(level, -kZoomOutSteps, kZoomInSteps);
    return homeRange + static_cast<float>(l) * (l > 0 ? kLightGrowPerStep : kLightShrinkPerStep);
}

} // namespace lexidice
