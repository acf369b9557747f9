// Settings: the persistent settings component on the object "settings". It carries the
// ambient-music and sound-effect sources, plays clips by name and stores the two sound
// levels and the graphics quality in the preferences.
#pragma once

#include "shell/persistent_singleton.h"

#include <string>

namespace engine {
class AudioSource;
}

namespace lexidice {

/// Preference keys and their defaults.
inline constexpr const char* kAmbientLevelKey = "ambient_sound_level";
inline constexpr const char* kFxLevelKey = "fx_sound_level";
inline constexpr const char* kQualityKey = "gquality";
inline constexpr float kAmbientLevelDefault = 0.25f;
inline constexpr float kFxLevelDefault = 0.5f;

class Settings : public PersistentSingleton<Settings> {
public:
    static constexpr const char* kTypeName = "Settings";

    Settings();
    Settings(const Settings&) = default;

    engine::AudioSource* as_amb = nullptr;
    engine::AudioSource* as_fx = nullptr;
    std::string appId;
    std::string adUnitId;

    /// Plays "Audio/" + name: on the ambient source (stopping what it played, looping as
    /// asked) when isAmb, else once on the effects source, leaving its looping alone.
    void setAudioFromRes(bool isAmb, const std::string& name, bool isLoop);
    /// Sets the ambient (true) or effects (false) source's volume and stores it.
    void setVol(bool amb_or_fx, float lvl);
    /// Stores a graphics quality level; it takes effect when the menu starts next.
    void setGQuality(float lvl);
    void to_menu();

private:
    void onFirstAwake() override;
};

} // namespace lexidice
