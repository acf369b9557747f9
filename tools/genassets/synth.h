// A small additive synthesiser for the game's sound clips: notes made of a few
// harmonics under an envelope, gently low-passed, mixed into a track that may wrap
// round so that it loops.
#pragma once

#include <cstdint>
#include <vector>

namespace genassets {

/// One harmonic of a voice: frequency as a multiple of the note's, and its level.
struct Partial {
    float ratio = 1;
    float level = 1;
};

/// Attack and release in seconds (smooth ramps); after the attack the level falls
/// towards `sustain` with the time constant `decay`. The release ends the note at zero.
struct Envelope {
    float attack = 0.01f;
    float decay = 0.3f;
    float sustain = 0.0f;
    float release = 0.05f;
};

struct Voice {
    std::vector<Partial> partials{{1, 1}};
    Envelope envelope;
    float lowpassHz = 0;   ///< 0: unfiltered
    float detuneCents = 0; ///< > 0: two copies, this far either side of the pitch
    float glide = 1;       ///< pitch at the note's end as a multiple of its start
};

/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiHz(float note);

class Track {
public:
    /// A silent track of `seconds`; when `loop` is set, notes that run past the end
    /// continue from the start, so the last sample leads into the first.
    Track(int rate, double seconds, bool loop);

    int rate() const { return rate_; }
    std::vector<float>& samples() { return samples_; }

    /// Adds a note of `hz` from `start` for `length` seconds (release included).
    void note(const Voice& voice, double start, double length, float hz, float gain);
    /// Adds a burst of noise shaped like a note (clicks, ticks).
    void noise(const Envelope& envelope, double start, double length, float lowpassHz, float gain);

    /// Scales the track so that its highest peak is at `peakDb` dBFS.
    void normalise(float peakDb);
    /// Turns a looping track round so that it starts on its smoothest rising zero
    /// crossing: the first sample is the one just at or above zero, the last the one
    /// just below, and the loop still joins sample to sample as before.
    void startAtZeroCrossing();

private:
    void mix(const std::vector<float>& part, double start, float gain);

    int rate_;
    bool loop_;
    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x9e3779b9u;
};

} // namespace genassets
