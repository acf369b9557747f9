/*
 * Plays clips through two audio sources and writes sound levels and quality to the preferences.
 * The sources are set from outside or picked up from the component's own object on first awake.
 * Either may still be null, so each use checks first.
 */
#include "shell/settings.h"

#include "engine/scene/audio_source.h"
#include "engine/screens.h"

#include <cmath>
#include <vector>

namespace lexidice {

Settings::Settings() {
    expose("to_menu", &Settings::to_menu);
}

void Settings::onFirstAwake() {
    // The menu builds the object with the two sources after this component; pick them up
    // here when a screen file carries them already.
    if (as_amb == nullptr || as_fx == nullptr) {
        std::vector<engine::AudioSource*> sources =
            gameObject().getComponents<engine::AudioSource>();
        if (as_amb == nullptr && !sources.empty()) {
            as_amb = sources[0];
        }
        // A lone source can only become the ambient one; effects need a second, in the order
        // getComponents returns them.
        if (as_fx == nullptr && sources.size() > 1) {
            as_fx = sources[1];
        }
    }
}

void Settings::setAudioFromRes(bool isAmb, const std::string& name, bool isLoop) {
    const std::string clip = "Audio/" + name;
    if (isAmb) {
        if (as_amb == nullptr) {
            app().log().warning("Settings: no ambient source for " + clip);
            return;
        }
        as_amb->stop();
        as_amb->setClip(clip);
        as_amb->play();
        as_amb->setLoop(isLoop);
        return;
    }
    if (as_fx == nullptr) {
        app().log().warning("Settings: no effects source for " + clip);
        return;
    }
    as_fx->setClip(clip);
    as_fx->play();
}

void Settings::setVol(bool amb_or_fx, float lvl) {
    engine::AudioSource* source = amb_or_fx ? as_amb : as_fx;
    if (source != nullptr) {
        source->setVolume(lvl);
    }
    // Stored even when the source is null, so the chosen level is not lost with it.
    app().prefs().setFloat(amb_or_fx ? kAmbientLevelKey : kFxLevelKey, lvl);
}

void Settings::setGQuality(float lvl) {
    // The fraction is dropped towards zero: 2.9 is stored as 2.
    app().prefs().setInt(kQualityKey, static_cast<int>(std::trunc(lvl)));
}

void Settings::to_menu() {
    app().screens().load("Scenes/menu");
}

} // namespace lexidice
