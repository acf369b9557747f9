/*
 * Builds sound by adding finished notes into one float buffer that the track owns. A tone is
 * summed from sine partials and a burst is drawn from a pseudo-random generator; either is made in
 * a buffer of its own, low-passed, shaped by the envelope and only then mixed in. Mixing sums
 * without limiting, so levelling belongs after the last note. Turning the loop round also belongs
 * there, because it moves the samples that start times refer to.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace genassets {

namespace {

float envelopeAt(const Envelope& e, double t, double length) {
    const auto smooth = [](double x) {
        x = std::clamp(x, 0.0, 1.0);
        return x * x * (3.0 - 2.0 * x);
    };
    const double attack = e.attack > 0 ? smooth(t / e.attack) : 1.0;
    const double since = std::max(0.0, t - e.attack);
    // With sustain 0.2, one decay time after the attack gives 0.2 + 0.8 * 0.368, about 0.49.
    const double body = e.sustain + (1.0 - e.sustain) * std::exp(-since / e.decay);
    const double release = e.release > 0 ? smooth((length - t) / e.release) : 1.0;
    // The three factors multiply, so a note too short for its attack and release peaks lower
    // instead of jumping.
    return static_cast<float>(attack * body * release);
}

// Two one-pole stages: a soft 12 dB/octave roll-off without resonance.
void lowpass(std::vector<float>& s, float hz, int rate) {
    if (hz <= 0) {
        return;
    }
    const float a =
        1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hz / static_cast<float>(rate));
    float y1 = 0;
    float y2 = 0;
    for (float& v : s) {
        y1 += a * (v - y1);
        y2 += a * (y1 - y2);
        v = y2;
    }
}

} // namespace

float midiHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Track::Track(int rate, double seconds, bool loop)
    : rate_(rate), loop_(loop),
      samples_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f) {}

void Track::note(const Voice& v, double start, double length, float hz, float gain) {
    const auto n = static_cast<std::size_t>(length * rate_);
    std::vector<float> part(n, 0.0f);
    const double dt = 1.0 / rate_;
    // 1200 cents make an octave: 12 cents give 1.007, so 440 Hz sounds as about 443 and 437 Hz.
    const float spread = v.detuneCents > 0 ? std::pow(2.0f, v.detuneCents / 1200.0f) : 1.0f;
    const int copies = v.detuneCents > 0 ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const float base = hz * (copy == 0 ? spread : 1.0f / spread);
        for (const Partial& p : v.partials) {
            // The phase is accumulated so that a glide bends the pitch smoothly.
            double phase = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / static_cast<double>(n);
                const double f = base * p.ratio * (1.0 + (v.glide - 1.0) * t);
                part[i] +=
                    p.level * static_cast<float>(std::sin(phase)) / static_cast<float>(copies);
                phase += 2.0 * std::numbers::pi * f * dt;
            }
        }
    }
    // Filtering comes before the envelope, since the filter's lag would otherwise smear the faded
    // ends.
    lowpass(part, v.lowpassHz, rate_);
    for (std::size_t i = 0; i < n; ++i) {
        part[i] *= envelopeAt(v.envelope, static_cast<double>(i) * dt, length);
    }
    mix(part, start, gain);
}

void Track::noise(const Envelope& e, double start, double length, float lowpassHz, float gain) {
    const auto n = static_cast<std::size_t>(length * rate_);
    std::vector<float> part(n);
    for (float& v : part) {
        // xorshift32: the same bytes on every run and every platform.
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 17;
        noiseState_ ^= noiseState_ << 5;
        // Maps the 32-bit range to -1..1. The state carries over between calls, so successive
        // bursts differ and their order affects the result.
        v = static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
    }
    lowpass(part, lowpassHz, rate_);
    for (std::size_t i = 0; i < n; ++i) {
        part[i] *= envelopeAt(e, static_cast<double>(i) / rate_, length);
    }
    mix(part, start, gain);
}

void Track::mix(const std::vector<float>& part, double start, float gain) {
    const auto first = static_cast<std::size_t>(std::lround(start * rate_));
    const std::size_t size = samples_.size();
    for (std::size_t i = 0; i < part.size(); ++i) {
        std::size_t at = first + i;
        if (at >= size) {
            if (!loop_) {
                break;
            }
            // In a loop of 100 samples, a 30-sample part starting at 90 fills 90 to 99, then 0 to
            // 19.
            at %= size;
        }
        samples_[at] += gain * part[i];
    }
}

void Track::normalise(float peakDb) {
    float peak = 0;
    for (float v : samples_) {
        peak = std::max(peak, std::abs(v));
    }
    // A silent track has no peak to divide by and stays as it is.
    if (peak <= 0) {
        return;
    }
    const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& v : samples_) {
        v *= scale;
    }
}

void Track::startAtZeroCrossing() {
    const std::size_t n = samples_.size();
    std::size_t best = 0;
    float bestStep = 1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo pairs sample 0 with the last one, so the loop's seam is a candidate too.
        const float before = samples_[(i + n - 1) % n];
        const float here = samples_[i];
        // The smallest step wins, the earliest on a tie; with no rising crossing, best stays 0 and
        // nothing moves.
        if (before < 0 && here >= 0 && here - before < bestStep) {
            bestStep = here - before;
            best = i;
        }
    }
    std::rotate(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(best),
                samples_.end());
}

} // namespace genassets
