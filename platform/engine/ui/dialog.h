// Dialog: marks a panel that asks something of the player. While one is shown, the keyboard's
// Tab order (key_focus.h) keeps to the controls of the topmost shown dialog, so the keys cannot
// wander to the screen behind it. Pointer input is not changed by it.
#pragma once

#include "engine/component.h"

namespace engine {

class Dialog : public ComponentOf<Dialog> {
public:
    static constexpr const char* kTypeName = "Dialog";
};

} // namespace engine
