#include "shell/textshaker.h"

#include "engine/transform.h"

namespace lexidice {

void Textshaker::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    read(fields);
}

void Textshaker::start() {
    transform().setLocalScale({cur_x, cur_y, 1.0f});
}

void Textshaker::update() {
    // The scale as the transform holds it, so that the bounds hold when something else
    // scales the caption too.
    const glm::vec3 now = transform().localScale();
    bounce(now.x, start_x, end_x, step_x);
    bounce(now.y, start_y, end_y, step_y);
    cur_x += step_x;
    cur_y += step_y;
    transform().setLocalScale({cur_x, cur_y, 1.0f});
}

} // namespace lexidice
