// settings_triggers: the settings screen ("Scenes/settings"). At start it sets the sound
// sliders "asl" and "fsl", the quality slider "qsl" and the colour-blind palette's toggle
// "cb_toggle" from the preferences and only then attaches their actions, so opening the screen
// stores nothing; every later move stores its level through the settings object, and the
// toggle its choice, which the next match shows.
#pragma once

#include "engine/component.h"

namespace lexidice {

class settings_triggers : public engine::ComponentOf<settings_triggers> {
public:
    static constexpr const char* kTypeName = "settings_triggers";

    void start() override;

private:
    void wireControls();
};

} // namespace lexidice
