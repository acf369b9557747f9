// Rotatext: tilts a caption slowly, a fixed step per frame: about its local x axis
// between start_x and end_x degrees, and about z by step_y per frame without bound; the
// turn about y is held at 1 degree.
#pragma once

#include "engine/component.h"
#include "shell/caption_motion.h"

namespace lexidice {

class Rotatext : public engine::ComponentOf<Rotatext>, public CaptionMotion {
public:
    static constexpr const char* kTypeName = "Rotatext";

    Rotatext() : CaptionMotion{0.5f, 45.0f, 0.5f, 90.0f} {}

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void start() override;
    void update() override;
};

} // namespace lexidice
