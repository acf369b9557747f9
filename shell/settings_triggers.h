// settings_triggers: the settings screen ("Scenes/settings"). At start it sets the sound
// sliders "asl" and "fsl", the quality slider "qsl", the colour-blind palette's toggle
// "cb_toggle", the text-size slider "uisl" and the toggle "allow_all_tgl" from the preferences and
// only then attaches their actions, so opening the screen stores nothing; every later move stores
// its level through the settings object, and each toggle its choice ("Allow all words", and the
// palette the next match shows).
#pragma once

#include "engine/component.h"

namespace engine {
class App;
}

namespace lexidice {

class settings_triggers : public engine::ComponentOf<settings_triggers> {
public:
    static constexpr const char* kTypeName = "settings_triggers";

    void start() override;

private:
    void wireControls();
    void wireUiScale(engine::App& application);
};

} // namespace lexidice
