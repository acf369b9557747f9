/*
 * Composes the game's music loops and effects from notes. Each clip function makes a track of
 * fixed rate and length, places voices on it by start time, and passes it to finish(), which sets
 * the level and packs the samples with a name. writeClips() renders all of them in memory first
 * and then saves each under its clip name.
 */
#include "sounds.h"

#include "synth.h"
#include "wav.h"

namespace genassets {

namespace {

constexpr int kLoopRate = 22050;
constexpr int kFxRate = 44100;
// Loops sit lower than effects, so a chime stands out over the music.
constexpr float kLoopPeakDb = -3.0f;
constexpr float kFxPeakDb = -1.5f;

// Each partial pairs a multiple of the note's frequency with its strength, the form in which
// error() fills its own list.
const Voice kPad{{{1, 1}, {2, 0.35f}, {3, 0.12f}, {4, 0.05f}}, {0.5f, 1.5f, 0.7f, 0.9f}, 1800, 6};
const Voice kBass{{{1, 1}, {2, 0.25f}}, {0.05f, 0.8f, 0.5f, 0.5f}, 600};
const Voice kBell{{{1, 1}, {2, 0.3f}, {3, 0.1f}, {4.02f, 0.05f}}, {0.004f, 0.35f, 0, 0.25f}, 3500};

// Call this after the last note, since it levels and hands over what the track holds at that
// moment. Only loops are moved to a zero crossing; effects keep their start.
Clip finish(const char* name, Track& t, bool loop) {
    t.normalise(loop ? kLoopPeakDb : kFxPeakDb);
    if (loop) {
        t.startAtZeroCrossing();
    }
    return {name, t.rate(), loop, t.samples()};
}

// Four bars of 100 bpm in C major: Cmaj7, Am7, Fmaj7, G6 under a bell arpeggio.
Clip menu() {
    // A beat at 100 bpm is 60 / 100 = 0.6 seconds, so a bar is 2.4 and the loop 9.6 seconds.
    constexpr double beat = 0.6;
    constexpr double bar = 4 * beat;
    Track t(kLoopRate, 4 * bar, true);
    const float chords[4][4] = {
        {48, 52, 55, 59}, {45, 48, 52, 55}, {41, 45, 48, 52}, {43, 47, 50, 52}};
    const int arp[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    for (int c = 0; c < 4; ++c) {
        const double at = c * bar;
        for (float n : chords[c]) {
            // The extra 0.9 seconds let each chord overlap the next one.
            t.note(kPad, at, bar + 0.9, midiHz(n), 0.12f);
        }
        // The bass plays the chord's lowest note an octave down: 48 becomes 36.
        t.note(kBass, at, bar, midiHz(chords[c][0] - 12), 0.3f);
        for (int i = 0; i < 8; ++i) {
            const float gain = i % 2 == 0 ? 0.10f : 0.07f;
            // Bells fall on half beats, two octaves above the chord, with those on the beat
            // louder. In the first bar i = 3 picks note 59, which sounds as 83 at 0.9 seconds.
            t.note(kBell, at + i * beat / 2, 0.6, midiHz(chords[c][arp[i]] + 24), gain);
        }
    }
    return finish("menuc", t, true);
}

// Two slow chords, Am(add9) and Fmaj9, with a soft bell every two seconds.
Clip loading() {
    Track t(kLoopRate, 8.0, true);
    // Borrows the pad's partials but gives them a slower envelope for the calmer mood.
    const Voice pad{kPad.partials, {1.2f, 2.0f, 0.75f, 1.5f}, 1200, 5};
    const Voice bell{kBell.partials, {0.01f, 0.9f, 0, 0.6f}, 2500};
    const float chords[2][5] = {{45, 52, 57, 59, 60}, {41, 48, 52, 55, 57}};
    for (int c = 0; c < 2; ++c) {
        for (float n : chords[c]) {
            t.note(pad, c * 4.0, 4.0 + 1.5, midiHz(n), 0.1f);
        }
        t.note(kBass, c * 4.0, 4.0, midiHz(chords[c][0] - 12), 0.2f);
    }
    const float bells[4] = {76, 72, 74, 69};
    for (int i = 0; i < 4; ++i) {
        t.note(bell, 0.5 + 2.0 * i, 1.8, midiHz(bells[i]), 0.07f);
    }
    return finish("00_loading", t, true);
}

// 120 bpm: a ticking clock over a pulsing bass that leans on the semitone above.
Clip endgame() {
    constexpr double beat = 0.5;
    constexpr double bar = 4 * beat;
    Track t(kLoopRate, 4 * bar, true);
    const Voice pulse{{{1, 1}, {2, 0.5f}, {3, 0.33f}, {4, 0.25f}, {5, 0.2f}, {6, 0.16f}},
                      {0.005f, 0.15f, 0.3f, 0.06f},
                      900};
    const Voice tick{{{1, 1}, {2.7f, 0.3f}}, {0.001f, 0.02f, 0, 0.02f}, 0};
    const Voice pad{kPad.partials, {0.3f, 1.0f, 0.8f, 0.4f}, 1500, 9};
    // Eight half-beat notes per bar, mostly a root and its octave. Bars two and three move up to
    // 34, and the last climbs from 32 back to 33, the note on which the loop starts again.
    const float bass[4][8] = {{33, 33, 45, 33, 33, 45, 33, 45},
                              {33, 33, 45, 33, 33, 45, 34, 46},
                              {34, 34, 46, 34, 34, 46, 34, 46},
                              {32, 32, 44, 32, 33, 45, 33, 45}};
    const float chords[4][3] = {{57, 60, 64}, {57, 60, 64}, {58, 62, 65}, {56, 59, 64}};
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 8; ++i) {
            t.note(pulse, b * bar + i * beat / 2, 0.22, midiHz(bass[b][i]),
                   i % 2 == 0 ? 0.22f : 0.15f);
        }
        for (float n : chords[b]) {
            t.note(pad, b * bar, bar + 0.4, midiHz(n), 0.06f);
        }
        for (int i = 0; i < 4; ++i) {
            const double at = b * bar + i * beat;
            // The tick alternates between a higher and a lower tone on each beat, with a short
            // noise burst on its front.
            t.note(tick, at, 0.05, i % 2 == 0 ? 1900.0f : 1500.0f, 0.16f);
            t.noise({0.0005f, 0.004f, 0, 0.006f}, at, 0.012, 5000, 0.05f);
        }
    }
    return finish("03_endg", t, true);
}

// A rising fifth and octave (C6, G6, C7) of bright bells.
Clip guess() {
    constexpr double length = 0.8;
    Track t(kFxRate, length, false);
    const Voice chime{
        {{1, 1}, {2, 0.4f}, {3, 0.15f}, {5.4f, 0.04f}}, {0.002f, 0.22f, 0, 0.2f}, 9000};
    const float notes[3] = {84, 91, 96};
    const float gains[3] = {0.5f, 0.45f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        const double at = 0.075 * i;
        // Each bell starts 75 ms after the one before and is shortened to match, so all three end
        // with the track: the last starts at 0.15 and lasts 0.65 seconds.
        t.note(chime, at, length - at, midiHz(notes[i]), gains[i]);
    }
    return finish("01_guess", t, false);
}

// Two short low buzzes, a semitone apart and sagging in pitch: "uh-uh".
Clip error() {
    Track t(kFxRate, 0.45, false);
    Voice buzz{{}, {0.008f, 0.2f, 0.6f, 0.06f}, 1400, 0, 0.9f};
    for (int k = 1; k <= 12; ++k) {
        // Strength 1/k for harmonic k is the series of a sawtooth, here cut off after twelve.
        buzz.partials.push_back({static_cast<float>(k), 1.0f / static_cast<float>(k)});
    }
    for (double at : {0.0, 0.23}) {
        // The two tones sound together, and their 5.5 Hz difference makes the buzz beat roughly.
        // The second pair ends at 0.42 seconds, inside the 0.45 second track.
        t.note(buzz, at, 0.19, 92.5f, 0.3f);
        t.note(buzz, at, 0.19, 98.0f, 0.3f);
    }
    return finish("02_loose", t, false);
}

// A tiny wooden tick: a damped high tone with a breath of noise on its front.
Clip click() {
    Track t(kFxRate, 0.04, false);
    const Voice tone{{{1, 1}, {1.5f, 0.3f}}, {0.0005f, 0.006f, 0, 0.012f}, 0};
    t.note(tone, 0, 0.035, 2400.0f, 0.5f);
    t.noise({0.0003f, 0.002f, 0, 0.005f}, 0, 0.012, 6000, 0.3f);
    return finish("05_click", t, false);
}

} // namespace

std::vector<Clip> renderClips() {
    return {menu(), loading(), guess(), error(), endgame(), click()};
}

bool writeClips(const std::filesystem::path& out) {
    std::filesystem::create_directories(out / "Audio");
    for (const Clip& clip : renderClips()) {
        if (!writeWav(out / "Audio" / (clip.name + ".wav"), clip.rate, clip.samples)) {
            // Stops at the first failure; clips already written stay on disk.
            return false;
        }
    }
    return true;
}

} // namespace genassets
