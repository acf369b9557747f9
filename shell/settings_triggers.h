// settings_triggers: the settings screen ("Scenes/settings"). At start it sets the sound
// sliders "asl" and "fsl" and the quality slider "qsl" from the preferences and only then
// attaches their actions, so opening the screen stores nothing; every later move stores
// its level through the settings object. The toggle "allow_all_tgl" stores "Allow all words".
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
