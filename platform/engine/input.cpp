/*
 * Collects one frame's input from the feeding calls for game code to read, until endFrame clears
 * the events and deltas. The pointer position and held state carry over, so the next setPointer
 * can work out movement and edges.
 */
#include "input.h"

#include "key_map.h"

#include <algorithm>

namespace engine {

void Input::pressKey(Key key, bool shift, bool repeat) {
    // Cleared every frame, so keyDown reports a press in this frame, not a key still held.
    keysDown_.insert(key);
    if (const auto action = actionForKey(key, shift, repeat)) {
        actions_.push_back(*action);
    }
}

bool Input::hasAction(Action action) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [action](const ActionEvent& a) { return a.action == action; });
}

void Input::setPointer(const glm::vec2& pixels, bool held) {
    // The first position has nothing to be measured from; without this test it would count as a
    // jump from the origin.
    if (hasPointer_) {
        delta_ += pixels - pointer_;
    }
    hasPointer_ = true;
    pointer_ = pixels;
    if (held && !held_) {
        pressed_ = true;
    }
    if (!held && held_) {
        released_ = true;
    }
    held_ = held;
}

void Input::pressClearOrBack() {
    addAction({clearable_ ? Action::Clear : Action::Back});
}

void Input::endFrame() {
    if (!clearableSaid_) {
        clearable_ = false;
    }
    clearableSaid_ = false;
    delta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    pressed_ = false;
    released_ = false;
    keysDown_.clear();
    actions_.clear();
    text_.clear();
}

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") {
        return delta_.x / kPixelsPerAxisUnit;
    }
    if (name == "Mouse Y") {
        return delta_.y / kPixelsPerAxisUnit;
    }
    return 0.0f;
}

} // namespace engine
