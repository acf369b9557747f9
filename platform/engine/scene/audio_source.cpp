/*
 * Turns a source's settings and calls into commands to the audio backend, addressed by an id that
 * is drawn when a sound first starts. Until then id_ is 0 and the setters only store their values,
 * which play() hands over together. Once there is an id, loop, volume and mute changes are also
 * forwarded at once. paused_ records whether the voice was paused through this source, so that
 * only such a pause is resumed.
 */
#include "audio_source.h"

#include "audio_backend.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "field_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

// id_ and paused_ are left out on purpose: with a shared id, destroying the copy would release the
// original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), playOnAwake(other.playOnAwake), clip_(other.clip_),
      loop_(other.loop_), volume_(other.volume_), mute_(other.mute_) {}

AudioSource::~AudioSource() {
    // An id of 0 means the backend was never given a sound for this source, so there is nothing to
    // release.
    if (id_ != 0 && attached()) {
        app().services().audio().release(id_);
    }
}

void AudioSource::load(const nlohmann::json& f, LoadContext& /*context*/) {
    fields::read(f, "clip", clip_);
    fields::read(f, "loop", loop_);
    float v = volume_;
    fields::read(f, "volume", v);
    volume_ = std::clamp(v, 0.0f, 1.0f);
    fields::read(f, "mute", mute_);
    fields::read(f, "playOnAwake", playOnAwake);
    bool on = enabled();
    fields::read(f, "enabled", on);
    setEnabled(on);
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip_.empty()) {
        play();
    }
}

void AudioSource::onDisable() {
    if (id_ != 0) {
        app().services().audio().stop(id_);
        // A stopped voice has nothing to resume, so a later unPause() must do nothing.
        paused_ = false;
    }
}

// Draws the id on first use. play() and playOneShot() call it only after clipExists() succeeds, so
// a source without a playable clip never takes one.
int AudioSource::id() {
    if (id_ == 0) {
        id_ = app().services().newAudioSourceId();
    }
    return id_;
}

bool AudioSource::clipExists(const std::string& name) const {
    if (name.empty()) {
        return false;
    }
    if (app().resources().findFile(name, ".wav")) {
        return true;
    }
    // "Audio/" + an empty clip name is the designed way to play nothing; only a
    // named clip that is missing is worth a line in the log.
    if (name.back() != '/') {
        app().log().warningf("sound clip '{}' not found", name);
    }
    return false;
}

void AudioSource::setClip(std::string name) {
    // Setting the same name again leaves the voice playing.
    if (name == clip_) {
        return;
    }
    clip_ = std::move(name);
    if (id_ != 0) {
        app().services().audio().stop(id_);
        paused_ = false;
    }
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (id_ != 0) {
        app().services().audio().setLoop(id_, loop);
    }
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (id_ != 0) {
        app().services().audio().setVolume(id_, effectiveVolume());
    }
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (id_ != 0) {
        // Muting sends 0 but keeps volume_, so unmuting brings back the volume set last, even one
        // set while muted.
        app().services().audio().setVolume(id_, effectiveVolume());
    }
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        app().log().warningf("cannot play a disabled audio source on {}", gameObject().name());
        return;
    }
    paused_ = false;
    if (!clipExists(clip_)) {
        return;
    }
    app().services().audio().play(id(), clip_, loop_, effectiveVolume());
}

void AudioSource::stop() {
    paused_ = false;
    if (id_ != 0) {
        app().services().audio().stop(id_);
    }
}

void AudioSource::pause() {
    // The flag makes a repeated pause() send only one command.
    if (id_ != 0 && !paused_) {
        paused_ = true;
        app().services().audio().pause(id_);
    }
}

void AudioSource::unPause() {
    if (id_ != 0 && paused_) {
        paused_ = false;
        app().services().audio().resume(id_);
    }
}

bool AudioSource::isPlaying() const {
    return id_ != 0 && attached() && app().services().audio().isPlaying(id_);
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        app().log().warningf("cannot play a disabled audio source on {}", gameObject().name());
        return;
    }
    if (!clipExists(clip)) {
        return;
    }
    // The product is clamped because the scale may exceed 1: a volume of 0.8 with a scale of 2
    // gives 1.6 and is sent as 1.
    app().services().audio().playOneShot(id(), clip,
                                         std::clamp(effectiveVolume() * volumeScale, 0.0f, 1.0f));
}

} // namespace engine
