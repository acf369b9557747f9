// AudioListener: the ear of the world. Its volume scales every source of the App
// (Services::masterVolume) while it is active and enabled.
#pragma once

#include "engine/component.h"

namespace engine {

class AudioListener : public ComponentOf<AudioListener> {
public:
    static constexpr const char* kTypeName = "AudioListener";

    void load(const nlohmann::json& fields, LoadContext& context) override;
    void onEnable() override;

    float volume() const { return volume_; }
    /// Clamped to 0..1; applied at once while the listener is active and enabled.
    void setVolume(float volume);

private:
    float volume_ = 1.0f;
};

} // namespace engine
