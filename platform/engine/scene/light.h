// Light: a point or directional light for the renderer. Whether it shines is the
// component's enabled flag (and its object being active).
#pragma once

#include "engine/component.h"

#include <glm/glm.hpp>

namespace engine {

enum class LightType { Point, Directional };

class Light : public ComponentOf<Light> {
public:
    static constexpr const char* kTypeName = "Light";

    LightType type = LightType::Point;
    glm::vec4 color{1.0f};
    /// 0 is dark; the renderer scales the colour by it.
    float intensity = 1.0f;
    /// Distance in world units at which a point light's contribution reaches zero.
    float range = 10.0f;
    /// A point light that lights only what hangs under its own parent (its siblings and
    /// their children): a highlight of one object that never spills onto its neighbours,
    /// however close they stand.
    bool parentOnly = false;
    /// 0..1: how far what a point light lights takes on its colour, besides being brightened.
    /// A surface the other lights already make white shows a tinting light in its colour.
    float tint = 0.0f;

    void load(const nlohmann::json& fields, LoadContext& context) override;
};

} // namespace engine
