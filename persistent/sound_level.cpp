/*
 * Turns a sound level into a picture number and a percentage, and puts both on the widgets of the
 * current screen. Settings::setVol calls showSoundLevel after each change.
 */
#include "persistent/sound_level.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <cmath>

namespace lexidice {

int soundLevelPicture(float lvl) {
    // Tested from the highest bound down, each bound belonging to the upper picture: 0.5 gives 3,
    // 0.49 gives 2. A level of 0.005 gives picture 1, though its text reads "0%".
    if (lvl >= 0.75f) {
        return 4;
    }
    if (lvl >= 0.5f) {
        return 3;
    }
    if (lvl >= 0.25f) {
        return 2;
    }
    return lvl > 0.0f ? 1 : 0;
}

std::string soundLevelText(float lvl) {
    // In float, so that a slider value such as 0.29 reads 29 and not 28.
    const float percent = lvl * 100.0f;
    return std::to_string(static_cast<int>(std::trunc(percent))) + "%";
}

void showSoundLevel(engine::App& app, bool amb, float lvl) {
    engine::World& world = app.world();
    // Icon and text are looked up separately, so a screen with one or neither of them is served
    // without an error.
    if (engine::GameObject* icon = world.find(amb ? "dyn_am_im" : "dyn_fx_im")) {
        if (auto* image = icon->getComponent<engine::Image>()) {
            image->sprite = app.resources().sprite(kSoundLevelSheet, soundLevelPicture(lvl));
        }
    }
    if (engine::GameObject* value = world.find(amb ? "dyn_am_val" : "dyn_fx_val")) {
        if (auto* text = value->getComponent<engine::Text>()) {
            text->text = soundLevelText(lvl);
        }
    }
}

} // namespace lexidice
