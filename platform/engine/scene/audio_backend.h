// AudioBackend: sound output behind the engine's audio sources. Each source has
// one voice for its own clip plus any number of one-shots; a source id names
// the source for its whole life. Clip names are resource names ("Audio/menuc");
// the backend finds and decodes the files itself. Volumes are 0..1 and already
// include the source's mute; the master volume is the listener's.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` on the source's voice, replacing what the voice played.
    virtual void play(int sourceId, const std::string& clip, bool loop, float volume) = 0;
    /// Plays `clip` once beside the voice; it is not stopped by a later play().
    virtual void playOneShot(int sourceId, const std::string& clip, float volume) = 0;
    /// Stops the voice and the source's one-shots.
    virtual void stop(int sourceId) = 0;
    virtual void pause(int sourceId) = 0;
    virtual void resume(int sourceId) = 0;
    virtual void setVolume(int sourceId, float volume) = 0;
    virtual void setLoop(int sourceId, bool loop) = 0;
    /// The voice or a one-shot of the source is audible (not paused, not finished).
    virtual bool isPlaying(int sourceId) const = 0;
    virtual void setMasterVolume(float volume) = 0;
    /// The source is gone; its sounds stop and its id is not used again.
    virtual void release(int sourceId) = 0;
};

} // namespace engine
