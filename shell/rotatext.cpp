#include "shell/rotatext.h"

#include "engine/transform.h"

#include <cmath>

namespace lexidice {

void Rotatext::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    read(fields);
}

void Rotatext::start() {
    transform().setLocalEulerAngles({cur_x, 1.0f, cur_y});
}

void Rotatext::update() {
    // The angle as the transform reports it, so that the bounds hold when something else
    // turns the caption too.
    bounce(transform().localEulerAngles().x, start_x, end_x, step_x);
    cur_x += step_x;
    // Kept within one turn: the angle is what the transform shows, and a float that grew
    // without end would lose the step.
    cur_y = std::fmod(cur_y + step_y, 360.0f);
    transform().setLocalEulerAngles({cur_x, 1.0f, cur_y});
}

} // namespace lexidice
