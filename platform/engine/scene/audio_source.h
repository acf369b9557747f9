// AudioSource: plays sound clips by resource name ("Audio/menuc") through the
// App's audio backend. The source's own clip plays on its one voice (play,
// stop, pause, loop, volume); playOneShot adds sounds beside it. A clip name
// with no sound file behind it (the empty name, "Audio/") plays nothing.
// Disabling the source stops it; destroying it releases its voice.
#pragma once

#include "engine/component.h"

#include <string>

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    AudioSource() = default;
    /// A copy (Instantiate) has the same settings, is silent and gets its own voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    /// Starts the clip when the source becomes active and enabled.
    bool playOnAwake = true;

    void load(const nlohmann::json& fields, LoadContext& context) override;
    void onEnable() override;
    void onDisable() override;

    const std::string& clip() const { return clip_; }
    /// A different clip stops what the voice plays; it starts with play().
    void setClip(std::string name);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    /// Clamped to 0..1; a playing voice follows at once.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);

    /// Plays the clip from its start (nothing when it has no sound file, or when
    /// the source is not active and enabled, which is logged).
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    /// Plays `clip` once at volume × `volumeScale`, beside the voice.
    void playOneShot(const std::string& clip, float volumeScale = 1.0f);

    /// The id this source has with the backend (0 until it first plays).
    int sourceId() const { return id_; }

private:
    int id();
    bool clipExists(const std::string& name) const;
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    std::string clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool paused_ = false;
    int id_ = 0;
};

} // namespace engine
