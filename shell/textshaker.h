// Textshaker: makes a caption breathe, a fixed step per frame: its x scale swings between
// start_x and end_x, its y scale between start_y and end_y; z stays 1.
#pragma once

#include "engine/component.h"
#include "shell/caption_motion.h"

namespace lexidice {

class Textshaker : public engine::ComponentOf<Textshaker>, public CaptionMotion {
public:
    static constexpr const char* kTypeName = "Textshaker";

    Textshaker() : CaptionMotion{0.5f, 1.0f, 0.5f, 1.0f} {}

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void start() override;
    void update() override;
};

} // namespace lexidice
