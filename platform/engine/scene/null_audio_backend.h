// NullAudioBackend: the silent backend of headless runs and tests. It records
// every request so a test can check what was asked, and keeps enough state to
// answer isPlaying: a looping clip plays until stopped; a clip played once plays
// for its nominal length (setClipLength), or for the frame it started in when
// its length is unknown. Time is the App's clock (unscaled).
#pragma once

#include "audio_backend.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Clock;

struct AudioRequest {
    enum class Kind { Play, OneShot, Stop, Pause, Resume, Volume, Loop, MasterVolume, Release };
    Kind kind;
    int source = 0;
    std::string clip;
    bool loop = false;
    float volume = 0.0f;
};

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(const Clock& clock) : clock_(clock) {}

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

    /// Gives a clip a length in seconds, for isPlaying of clips played once.
    void setClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }

    /// Every request, oldest first.
    const std::vector<AudioRequest>& requests() const { return requests_; }
    /// Only the Play and OneShot requests.
    std::vector<AudioRequest> plays() const;
    void clearRequests() { requests_.clear(); }
    float masterVolume() const { return master_; }
    /// The voice's present clip and volume ("" and 0 when it never played).
    std::string voiceClip(int sourceId) const;
    float voiceVolume(int sourceId) const;

private:
    struct Sound {
        std::string clip;
        bool loop = false;
        bool active = false;
        bool paused = false;
        float volume = 0.0f;
        double start = 0.0; ///< clock time the sound would have started, pauses left out
        double pausedAt = 0.0;
        std::uint64_t startFrame = 0;
    };
    struct Source {
        Sound voice;
        std::vector<Sound> shots;
    };

    Sound started(const std::string& clip, bool loop, float volume) const;
    bool audible(const Sound& sound) const;
    void record(AudioRequest::Kind kind, int source, std::string clip = {}, bool loop = false,
                float volume = 0.0f);

    const Clock& clock_;
    std::map<int, Source> sources_;
    std::map<std::string, double, std::less<>> lengths_;
    std::vector<AudioRequest> requests_;
    float master_ = 1.0f;
};

} // namespace engine
