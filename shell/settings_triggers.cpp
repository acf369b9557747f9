/*
 * Finds the settings screen's controls by object name and binds them with lambdas. A missing
 * control throws, which ends the wiring there while earlier bindings stay, so the order in
 * wireControls decides what still works. The palette toggle and text-size slider therefore come
 * before the lookup of the settings object, which the sound, quality and menu controls depend on.
 * The listeners keep references and pointers to what was found, so those components must live as
 * long as the listeners can be called.
 */
#include "shell/settings_triggers.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_scale.h"
#include "persistent/colour_palette.h"
#include "persistent/settings.h"
#include "persistent/sound_level.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lexidice {

namespace {

// A missing object and an object without a T give the same exception, so callers can use the
// result without a check.
template <typename T> T& require(engine::App& app, const char* name) {
    engine::GameObject* o = app.world().find(name);
    T* c = o != nullptr ? o->getComponent<T>() : nullptr;
    if (c == nullptr) {
        throw std::runtime_error(std::string("no ") + name);
    }
    return *c;
}

std::string percentText(int percent) {
    return std::to_string(percent) + "%";
}

} // namespace

void settings_triggers::wireUiScale(engine::App& application) {
    // The slider's steps are the offered scales in order; the choice applies on every canvas at
    // the next frame, this screen included.
    engine::Prefs& prefs = application.prefs();
    auto& slider = require<engine::Slider>(application, "uisl");
    auto& shown = require<engine::Text>(application, "ui_scale_val");
    const auto& percents = engine::kUiScalePercents;
    const auto at = std::find(percents.begin(), percents.end(), engine::uiScalePercent(prefs));
    slider.setValueWithoutNotify(static_cast<float>(at - percents.begin()));
    shown.text = percentText(*at);
    // The captured names are themselves references to objects outside this function, so they stay
    // valid after it returns.
    slider.onValueChanged.addListener([&prefs, &slider, &shown, &percents] {
        // The slider holds a float index: 1.9 is cut to step 1, and a value past the end is held
        // at the last scale.
        const auto step =
            std::clamp(static_cast<size_t>(slider.value()), size_t{0}, percents.size() - 1);
        engine::setUiScalePercent(prefs, percents[step]);
        shown.text = percentText(percents[step]);
    });
}

void settings_triggers::start() {
    app().log().info("Current graphical level " + std::to_string(app().services().qualityLevel()));
    try {
        wireControls();
    } catch (const std::exception&) {
        // The controls set before the failure keep their values.
    }
}

void settings_triggers::wireControls() {
    engine::App& application = app();
    engine::Prefs& prefs = application.prefs();
    // The palette is a preference of its own: it needs no settings object.
    auto& cb = require<engine::Toggle>(application, "cb_toggle");
    cb.setIsOnWithoutNotify(colourBlindPalette(prefs));
    cb.onValueChanged.addListener([&prefs, &cb] { setColourBlindPalette(prefs, cb.isOn()); });
    wireUiScale(application);

    Settings& st = require<Settings>(application, "settings");
    Settings* target = &st;
    require<engine::Button>(application, "to_menu").onClick.addListener([target] {
        target->to_menu();
    });

    auto& asl = require<engine::Slider>(application, "asl");
    asl.setValue(prefs.getFloat(kAmbientLevelKey, kAmbientLevelDefault));
    asl.onValueChanged.addListener([target, &asl] { target->setVol(true, asl.value()); });

    auto& fsl = require<engine::Slider>(application, "fsl");
    fsl.setValue(prefs.getFloat(kFxLevelKey, kFxLevelDefault));
    fsl.onValueChanged.addListener([target, &fsl] { target->setVol(false, fsl.value()); });

    auto& qsl = require<engine::Slider>(application, "qsl");
    qsl.setValue(static_cast<float>(qualityChoice(application)));
    qsl.onValueChanged.addListener([target, &qsl] { target->setGQuality(qsl.value()); });

    // The level in use indexes the list, so it must lie within it. The name shown is the running
    // level's; the slider shows the chosen one, and the two can differ until the menu applies the
    // choice.
    const auto& levels = application.services().qualityLevels();
    require<engine::Text>(application, "quality_val").text =
        levels[static_cast<size_t>(application.services().qualityLevel())].name;
    showSoundLevel(application, true, asl.value());
    showSoundLevel(application, false, fsl.value());

    // Off by default: a blocked word a player traces is then an error, not an extra word.
    auto& allowAll = require<engine::Toggle>(application, "allow_all_tgl");
    // Only a stored 1 switches it on; a missing entry reads as 0.
    allowAll.setIsOnWithoutNotify(prefs.getInt(kAllowAllWordsKey, 0) == 1);
    allowAll.onValueChanged.addListener(
        [&prefs, &allowAll] { prefs.setInt(kAllowAllWordsKey, allowAll.isOn() ? 1 : 0); });
}

} // namespace lexidice
