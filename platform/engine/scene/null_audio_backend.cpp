/*
 * Logs each playback request and then updates the state of its source, which is one voice plus a
 * list of overlapping one-shots. No sound is ever advanced: isPlaying works out from the start
 * stamps and the clock whether a sound would still be heard. The request log and the source state
 * are separate, so clearing one leaves the other alone.
 */
#include "null_audio_backend.h"

#include "engine/clock.h"

#include <algorithm>

namespace engine {

void NullAudioBackend::record(AudioRequest::Kind kind, int source, std::string clip, bool loop,
                              float volume) {
    requests_.push_back(AudioRequest{kind, source, std::move(clip), loop, volume});
}

NullAudioBackend::Sound NullAudioBackend::started(const std::string& clip, bool loop,
                                                  float volume) const {
    Sound s;
    s.clip = clip;
    s.loop = loop;
    s.active = true;
    s.volume = volume;
    // Both stamps are taken because audible compares times when the clip's length is known and
    // frames when it is not.
    s.start = clock_.unscaledTime();
    s.startFrame = clock_.frameCount();
    return s;
}

bool NullAudioBackend::audible(const Sound& s) const {
    if (!s.active || s.paused) {
        return false;
    }
    if (s.loop) {
        return true;
    }
    auto length = lengths_.find(s.clip);
    if (length == lengths_.end()) {
        return clock_.frameCount() == s.startFrame;
    }
    return clock_.unscaledTime() - s.start < length->second;
}

void NullAudioBackend::play(int sourceId, const std::string& clip, bool loop, float volume) {
    record(AudioRequest::Kind::Play, sourceId, clip, loop, volume);
    // Replaces the whole voice, so an earlier pause is forgotten; one-shots of the same source go
    // on.
    sources_[sourceId].voice = started(clip, loop, volume);
}

void NullAudioBackend::playOneShot(int sourceId, const std::string& clip, float volume) {
    record(AudioRequest::Kind::OneShot, sourceId, clip, false, volume);
    auto& shots = sources_[sourceId].shots;
    // Finished shots are dropped here, which keeps the list from growing with every shot a source
    // plays.
    std::erase_if(shots, [this](const Sound& s) { return !audible(s); });
    shots.push_back(started(clip, false, volume));
}

void NullAudioBackend::stop(int sourceId) {
    record(AudioRequest::Kind::Stop, sourceId);
    if (auto it = sources_.find(sourceId); it != sources_.end()) {
        // The voice is only switched off, so voiceClip and voiceVolume still report what it last
        // played.
        it->second.voice.active = false;
        it->second.shots.clear();
    }
}

void NullAudioBackend::pause(int sourceId) {
    record(AudioRequest::Kind::Pause, sourceId);
    // A second pause is logged but keeps the first pausedAt, or resume would count too short a
    // gap. One-shots are not paused.
    if (auto it = sources_.find(sourceId); it != sources_.end() && !it->second.voice.paused) {
        it->second.voice.paused = true;
        it->second.voice.pausedAt = clock_.unscaledTime();
    }
}

void NullAudioBackend::resume(int sourceId) {
    record(AudioRequest::Kind::Resume, sourceId);
    if (auto it = sources_.find(sourceId); it != sources_.end() && it->second.voice.paused) {
        Sound& v = it->second.voice;
        v.paused = false;
        // Moves the start forward by the time spent paused: started at 10, paused at 11 and
        // resumed at 15, it becomes 14, so one second of the clip has been used.
        v.start += clock_.unscaledTime() - v.pausedAt;
        // A clip of unknown length is then heard for the frame it resumes in.
        v.startFrame = clock_.frameCount();
    }
}

void NullAudioBackend::setVolume(int sourceId, float volume) {
    record(AudioRequest::Kind::Volume, sourceId, {}, false, volume);
    // Makes the source when it is new; the next play overwrites this volume with its own.
    sources_[sourceId].voice.volume = volume;
}

void NullAudioBackend::setLoop(int sourceId, bool loop) {
    record(AudioRequest::Kind::Loop, sourceId, {}, loop);
    sources_[sourceId].voice.loop = loop;
}

bool NullAudioBackend::isPlaying(int sourceId) const {
    auto it = sources_.find(sourceId);
    if (it == sources_.end()) {
        return false;
    }
    const Source& s = it->second;
    return audible(s.voice) || std::any_of(s.shots.begin(), s.shots.end(),
                                           [this](const Sound& shot) { return audible(shot); });
}

void NullAudioBackend::setMasterVolume(float volume) {
    // Source 0 fills the field here, as the master volume belongs to no single source.
    record(AudioRequest::Kind::MasterVolume, 0, {}, false, volume);
    master_ = volume;
}

void NullAudioBackend::release(int sourceId) {
    record(AudioRequest::Kind::Release, sourceId);
    // Voice and shots go together, so isPlaying is false from now on, while the logged requests
    // stay.
    sources_.erase(sourceId);
}

std::vector<AudioRequest> NullAudioBackend::plays() const {
    std::vector<AudioRequest> out;
    std::copy_if(
        requests_.begin(), requests_.end(), std::back_inserter(out), [](const AudioRequest& r) {
            return r.kind == AudioRequest::Kind::Play || r.kind == AudioRequest::Kind::OneShot;
        });
    return out;
}

std::string NullAudioBackend::voiceClip(int sourceId) const {
    auto it = sources_.find(sourceId);
    return it == sources_.end() ? std::string() : it->second.voice.clip;
}

float NullAudioBackend::voiceVolume(int sourceId) const {
    auto it = sources_.find(sourceId);
    return it == sources_.end() ? 0.0f : it->second.voice.volume;
}

} // namespace engine
