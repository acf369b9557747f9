/*
 * Reads an animation state's settings from JSON, runs a clock for it and turns that clock into a
 * blink alpha. A state named in the JSON is entered through play(), so it begins at time 0. Each
 * update() then adds the scaled frame time, but only while animating() allows it, and alpha()
 * works from the time reached.
 */
#include "animator.h"

#include "engine/app.h"
#include "field_reader.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

void Animator::load(const nlohmann::json& f, LoadContext& /*context*/) {
    fields::read(f, "speed", speed);
    fields::read(f, "blinkPeriod", blinkPeriod);
    // Written as a negation so that NaN fails too; the period is the divisor of fmod in alpha().
    if (!(blinkPeriod > 0.0f)) {
        throw std::runtime_error("field 'blinkPeriod': expected a positive number of seconds");
    }
    std::string mode;
    fields::read(f, "cullingMode", mode);
    if (mode == "always") {
        cullingMode = AnimatorCullingMode::AlwaysAnimate;
    } else if (mode == "cullTransforms") {
        cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    } else if (mode == "cullCompletely") {
        cullingMode = AnimatorCullingMode::CullCompletely;
    } else if (!mode.empty()) {
        throw std::runtime_error(
            "field 'cullingMode': expected \"always\", \"cullTransforms\" or \"cullCompletely\"");
    }
    std::string initial;
    fields::read(f, "state", initial);
    if (!initial.empty()) {
        play(std::move(initial));
    }
    // Starting from the present flag leaves it unchanged when the field is absent.
    bool on = enabled();
    fields::read(f, "enabled", on);
    setEnabled(on);
}

bool Animator::animating() const {
    return isActiveAndEnabled() && cullingMode != AnimatorCullingMode::CullCompletely;
}

void Animator::update() {
    if (animating()) {
        stateTime_ += app().clock().deltaTime() * speed;
    }
}

void Animator::play(std::string state) {
    state_ = std::move(state);
    stateTime_ = 0.0;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::alpha() const {
    // Culling is not tested here: under CullCompletely the clock stands still and its last phase
    // keeps deciding the alpha.
    if (state_ != kBlinkState || !isActiveAndEnabled()) {
        return 1.0f;
    }
    // With a period of 1 and a state time of 2.75 the phase is 0.75, past the half, so the result
    // is 0.
    const double phase = std::fmod(stateTime_, static_cast<double>(blinkPeriod));
    return phase < 0.5 * blinkPeriod ? 1.0f : 0.0f;
}

} // namespace engine
