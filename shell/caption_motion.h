// The eight fields that Rotatext and Textshaker share: bounds, steps per frame and the
// current values of their two animated quantities. A screen may set any of them.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lexidice {

struct CaptionMotion {
    float start_x, end_x, start_y, end_y;
    float step_x = 0.0035f;
    float step_y = 0.006f;
    float cur_x = 0.5f;
    float cur_y = 0.5f;

    /// Reads the fields a screen gives; an unknown field is an error.
    void read(const nlohmann::json& fields);
    /// Turns the step of a value round when `now` has reached `end` or fallen below `start`.
    static void bounce(float now, float start, float end, float& step) {
        if (now >= end || now < start) {
            step = -step;
        }
    }
};

} // namespace lexidice
