/*
 * Builds the one object that carries sound, settings and the device bridge, or returns it if it
 * already exists. Settings is added before the two audio sources, so its pointers to them are
 * filled in by hand afterwards.
 */
#include "persistent/settings_object.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/audio_listener.h"
#include "engine/scene/audio_source.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"

namespace lexidice {

engine::GameObject& ensureSettingsObject(engine::App& app) {
    // Inactive objects count as well, so a switched-off settings object isn't doubled.
    if (engine::GameObject* existing = app.world().findIncludingInactive("settings")) {
        return *existing;
    }
    engine::GameObject& o = app.world().create("settings");
    app.world().dontDestroyOnLoad(o);
    o.addComponent<engine::AudioListener>();
    Settings& st = o.addComponent<Settings>();

    auto amb = std::make_unique<engine::AudioSource>();
    // Turned off before the source joins the object, so that the play() below starts it with
    // volume, clip and loop already set.
    amb->playOnAwake = false;
    engine::AudioSource& as_amb = static_cast<engine::AudioSource&>(o.addComponent(std::move(amb)));
    as_amb.setVolume(app.prefs().getFloat(kAmbientLevelKey, kAmbientLevelDefault));
    as_amb.setClip("Audio/menuc");
    as_amb.setLoop(true);
    as_amb.play();

    auto fx = std::make_unique<engine::AudioSource>();
    fx->playOnAwake = false;
    // This source gets no clip here; setAudioFromRes gives it one before playing.
    engine::AudioSource& as_fx = static_cast<engine::AudioSource&>(o.addComponent(std::move(fx)));
    as_fx.setVolume(app.prefs().getFloat(kFxLevelKey, kFxLevelDefault));
    // These are plain pointers to components the object holds, so Settings must not delete them.
    st.as_amb = &as_amb;
    st.as_fx = &as_fx;

    o.addComponent<AndroidCaller>().InitSQLCipher();
    return o;
}

} // namespace lexidice
