/*
 * Plays the engine's sources through SDL_mixer channels. play and playOneShot get the decoded clip
 * from the chunk cache, start takes a free channel and writes the source's id into channelOwner_,
 * and later calls touch a channel only if that entry still names the source. The constructor does
 * not open the device, so a backend has to come from open; installMixerAudio does this and hands
 * the result to the App's services.
 */
#include "mixer_audio_backend.h"

#include "alsa_messages.h"
#include "engine/app.h"
#include "engine/resources.h"
#include "engine/services.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <utility>

namespace audio {

namespace {

constexpr int kChannels = 32;

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME) +
                            0.5f);
}

/// An audio subsystem left up after the device would not open, quit with the App.
struct IdleAudioSubsystem {
    IdleAudioSubsystem() = default;
    IdleAudioSubsystem(const IdleAudioSubsystem&) = delete;
    IdleAudioSubsystem& operator=(const IdleAudioSubsystem&) = delete;
    ~IdleAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

} // namespace

MixerAudioBackend::MixerAudioBackend(engine::App& app, std::unique_ptr<QuietAlsa> quiet)
    : app_(app), quietAlsa_(std::move(quiet)) {}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(engine::App& app, std::string* error) {
    // Without a sound card ALSA prints to standard error; the caller logs the failure itself.
    auto quiet = std::make_unique<QuietAlsa>();
    // Both failure returns below drop the QuietAlsa object and so restore ALSA's own handler; on
    // success the backend keeps it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error != nullptr) {
            *error = Mix_GetError();
        }
        // Quitting now would stall start-up: SDL's ALSA driver joins its device-watching
        // thread, which wakes only every 100 ms. The App quits the subsystem when it ends.
        app.provide(std::make_shared<IdleAudioSubsystem>());
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(app, std::move(quiet)));
    // 0 marks a channel without an owner, which works only while no source has 0 as its id.
    backend->channelOwner_.assign(kChannels, 0);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels are halted before the chunks they play are freed, and the device is closed after
    // that.
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : chunks_) {
        if (sound != nullptr) {
            Mix_FreeChunk(sound);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* sound = nullptr;
    if (auto file = app_.resources().audioClip(clip)) {
        sound = Mix_LoadWAV(file->file.string().c_str());
        if (sound == nullptr) {
            app_.log().warningf("cannot decode the sound {}: {}", file->file.string(),
                                Mix_GetError());
        }
    }
    // A clip that failed stays silent and is not looked up again.
    chunks_[clip] = sound;
    return sound;
}

bool MixerAudioBackend::owns(int sourceId, int channel) const {
    // The range check lets callers pass a silent voice's -1 without testing it first.
    return channel >= 0 && channel < static_cast<int>(channelOwner_.size()) &&
           channelOwner_[static_cast<size_t>(channel)] == sourceId;
}

void MixerAudioBackend::applyVolume(int channel, float volume) const {
    // The master volume is multiplied in here and not stored in the Source, so a later master
    // change starts from the source's own value. Volume 0.5 at master 0.5 gives 32 of 128.
    Mix_Volume(channel, mixerVolume(volume * master_));
}

int MixerAudioBackend::start(int sourceId, Mix_Chunk* sound, bool loop, float volume) {
    // The first -1 asks for any free channel. As the loop count, -1 repeats without end and 0
    // plays the clip once.
    const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        return -1; // every channel busy: the sound is dropped
    }
    if (channel >= static_cast<int>(channelOwner_.size())) {
        channelOwner_.resize(static_cast<size_t>(channel) + 1, 0);
    }
    // This overwrites the former owner, so a source whose sound ended on this channel loses its
    // claim to it here.
    channelOwner_[static_cast<size_t>(channel)] = sourceId;
    applyVolume(channel, volume);
    return channel;
}

void MixerAudioBackend::stopChannel(int sourceId, int channel) {
    if (owns(sourceId, channel)) {
        Mix_HaltChannel(channel);
        channelOwner_[static_cast<size_t>(channel)] = 0;
    }
}

void MixerAudioBackend::play(int sourceId, const std::string& clip, bool loop, float volume) {
    Source& s = sources_[sourceId];
    // The old voice goes first: once s.voice is overwritten, nothing could stop it any more, and a
    // looping clip would play on.
    stopChannel(sourceId, s.voice);
    s.voice = -1;
    s.clip = clip;
    s.loop = loop;
    s.volume = volume;
    if (clip.empty()) {
        return; // no clip: the voice is silent
    }
    if (Mix_Chunk* sound = chunk(clip)) {
        s.voice = start(sourceId, sound, loop, volume);
    }
}

void MixerAudioBackend::playOneShot(int sourceId, const std::string& clip, float volume) {
    if (clip.empty()) {
        return;
    }
    Source& s = sources_[sourceId];
    // Forgets one-shots that have ended or whose channel went to another source, so the list does
    // not grow with each shot.
    std::erase_if(s.oneShots, [&](int ch) { return !owns(sourceId, ch) || Mix_Playing(ch) == 0; });
    if (Mix_Chunk* sound = chunk(clip)) {
        if (const int channel = start(sourceId, sound, false, volume); channel >= 0) {
            s.oneShots.push_back(channel);
        }
    }
}

void MixerAudioBackend::stop(int sourceId) {
    auto it = sources_.find(sourceId);
    if (it == sources_.end()) {
        return;
    }
    stopChannel(sourceId, it->second.voice);
    it->second.voice = -1;
    for (int ch : it->second.oneShots) {
        stopChannel(sourceId, ch);
    }
    it->second.oneShots.clear();
}

void MixerAudioBackend::pause(int sourceId) {
    if (auto it = sources_.find(sourceId);
        it != sources_.end() && owns(sourceId, it->second.voice)) {
        // Only the voice is paused; one-shots of the same source play on.
        Mix_Pause(it->second.voice);
    }
}

void MixerAudioBackend::resume(int sourceId) {
    if (auto it = sources_.find(sourceId);
        it != sources_.end() && owns(sourceId, it->second.voice)) {
        Mix_Resume(it->second.voice);
    }
}

void MixerAudioBackend::setVolume(int sourceId, float volume) {
    Source& s = sources_[sourceId];
    s.volume = volume;
    if (owns(sourceId, s.voice)) {
        applyVolume(s.voice, volume);
    }
}

void MixerAudioBackend::setLoop(int sourceId, bool loop) {
    Source& s = sources_[sourceId];
    if (s.loop == loop) {
        return;
    }
    s.loop = loop;
    // The mixer fixes the loop count at the start: a playing voice starts again
    // with the new count (a clip that is to stop looping ends at once).
    if (owns(sourceId, s.voice) && Mix_Playing(s.voice) != 0) {
        Mix_Chunk* sound = Mix_GetChunk(s.voice);
        stopChannel(sourceId, s.voice);
        s.voice = loop && sound != nullptr ? start(sourceId, sound, true, s.volume) : -1;
    }
}

bool MixerAudioBackend::isPlaying(int sourceId) const {
    auto it = sources_.find(sourceId);
    if (it == sources_.end()) {
        return false;
    }
    auto audible = [&](int ch) {
        // Mix_Playing also counts a paused channel as playing, hence the separate pause test.
        return owns(sourceId, ch) && Mix_Playing(ch) != 0 && Mix_Paused(ch) == 0;
    };
    return audible(it->second.voice) ||
           std::any_of(it->second.oneShots.begin(), it->second.oneShots.end(), audible);
}

void MixerAudioBackend::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, s] : sources_) {
        // One-shots already running keep their level, because their volume is not stored; sounds
        // started later use the new master.
        if (owns(id, s.voice)) {
            applyVolume(s.voice, s.volume);
        }
    }
}

void MixerAudioBackend::release(int sourceId) {
    // Must come before the erase, which discards the only record of the source's channels.
    stop(sourceId);
    sources_.erase(sourceId);
}

bool installMixerAudio(engine::App& app) {
    std::string error;
    auto backend = MixerAudioBackend::open(app, &error);
    if (!backend) {
        app.log().warningf("no audio device ({}); sounds are recorded, not played", error);
        return false;
    }
    // A new backend starts at master 1, so the volume already set in the services is carried over
    // before the handover.
    backend->setMasterVolume(app.services().masterVolume());
    app.services().setAudioBackend(std::move(backend));
    return true;
}

} // namespace audio
