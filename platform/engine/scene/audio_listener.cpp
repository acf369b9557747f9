/*
 * Keeps a volume held to 0..1 and passes it to the App's services as the master volume.
 */
#include "audio_listener.h"

#include "engine/app.h"
#include "engine/services.h"
#include "field_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void AudioListener::load(const nlohmann::json& f, LoadContext& /*context*/) {
    float v = volume_;
    fields::read(f, "volume", v);
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

// Sends the stored volume, because load() and a setVolume() on an inactive listener only store it.
void AudioListener::onEnable() {
    app().services().setMasterVolume(volume_);
}

void AudioListener::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (isActiveAndEnabled()) {
        app().services().setMasterVolume(volume_);
    }
}

} // namespace engine
