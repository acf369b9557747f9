// Animator: a named animation state with a clock, triggers and flags that the
// game sets. The one built-in state with a visible effect is "blink": alpha()
// is 1 for the first half of each period and 0 for the second, and the UI
// renderer multiplies the owner's Text or Image alpha by it.
#pragma once

#include "engine/component.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorCullingMode {
    AlwaysAnimate,
    /// Animates as AlwaysAnimate: the engine has no visibility test.
    CullUpdateTransforms,
    /// Stops the animation where it is (an object with no renderer counts as never seen).
    CullCompletely,
};

class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";
    static constexpr const char* kBlinkState = "blink";

    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    /// Multiplies the state's clock.
    float speed = 1.0f;
    /// Seconds of one visible-and-hidden cycle of the "blink" state.
    float blinkPeriod = 1.0f;

    void load(const nlohmann::json& fields, LoadContext& context) override;
    void update() override;

    /// Enters `state` from its beginning.
    void play(std::string state);
    const std::string& state() const { return state_; }
    /// Seconds the current state has run, scaled by speed.
    double stateTime() const { return stateTime_; }
    /// Whether update advances the state now.
    bool animating() const;

    void setTrigger(const std::string& name) { triggers_.push_back(name); }
    /// Triggers set so far, oldest first.
    const std::vector<std::string>& triggers() const { return triggers_; }
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;

    /// The alpha factor the animation gives its object's graphic now.
    float alpha() const;

private:
    std::string state_;
    double stateTime_ = 0.0;
    std::vector<std::string> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
};

} // namespace engine
