// MixerAudioBackend: the engine's AudioBackend on SDL2_mixer. Each source's
// voice and one-shots play on mixer channels; a channel is the source's only
// while the source started the sound now on it, so a channel the mixer has
// handed to another sound is never stopped or re-volumed by mistake. Clips are
// decoded once per name from the resources' sound files. Main thread only.
#pragma once

#include "engine/scene/audio_backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {
class App;
}

namespace audio {

class QuietAlsa;

class MixerAudioBackend : public engine::AudioBackend {
public:
    /// Opens the default audio device; null with `error` set when there is none.
    static std::unique_ptr<MixerAudioBackend> open(engine::App& app, std::string* error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void play(int sourceId, const std::string& clip, bool loop, float volume) override;
    void playOneShot(int sourceId, const std::string& clip, float volume) override;
    void stop(int sourceId) override;
    void pause(int sourceId) override;
    void resume(int sourceId) override;
    void setVolume(int sourceId, float volume) override;
    void setLoop(int sourceId, bool loop) override;
    bool isPlaying(int sourceId) const override;
    void setMasterVolume(float volume) override;
    void release(int sourceId) override;

private:
    struct Source {
        int voice = -1; ///< channel of the voice, -1 when silent
        std::vector<int> oneShots;
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
    };

    MixerAudioBackend(engine::App& app, std::unique_ptr<QuietAlsa> quiet);
    Mix_Chunk* chunk(const std::string& clip);
    /// Starts a chunk on a free channel for `sourceId`; -1 when none is free.
    int start(int sourceId, Mix_Chunk* sound, bool loop, float volume);
    bool owns(int sourceId, int channel) const;
    void applyVolume(int channel, float volume) const;
    void stopChannel(int sourceId, int channel);

    engine::App& app_;
    std::unique_ptr<QuietAlsa> quietAlsa_; ///< for as long as the device is open
    std::map<int, Source> sources_;
    std::map<std::string, Mix_Chunk*> chunks_; ///< null for clips that cannot be loaded
    std::vector<int> channelOwner_;
    float master_ = 1.0f;
};

/// Puts a MixerAudioBackend into the App's services; with no audio device it
/// logs one warning and the recording null backend stays. True when sound is on.
bool installMixerAudio(engine::App& app);

} // namespace audio
