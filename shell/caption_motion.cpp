/*
 * Reads the motion values by name from a screen's JSON; finish() comes last, once every known name
 * has been asked for.
 */
#include "shell/caption_motion.h"

#include "engine/ui/ui_fields.h"

namespace lexidice {

void CaptionMotion::read(const nlohmann::json& fields) {
    engine::UiFields f(fields);
    f.read("start_x", start_x);
    f.read("end_x", end_x);
    f.read("start_y", start_y);
    f.read("end_y", end_y);
    f.read("step_x", step_x);
    f.read("step_y", step_y);
    f.read("cur_x", cur_x);
    f.read("cur_y", cur_y);
    f.finish();
}

} // namespace lexidice
