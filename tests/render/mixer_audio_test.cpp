/*
 * Tests sound playback by source number and clip name, once on SDL's dummy device and once with a
 * driver that does not exist. The fixture writes a real sound file into a temporary asset folder
 * before it creates the app that looks there. Each test sets the SDL driver variable before audio
 * is opened and unsets it at its end, since the environment is shared by the whole process.
 */
#include "audio/mixer_audio_backend.h"
#include "engine/scene/null_audio_backend.h"
#include "engine/services.h"
#include "test_app.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

/// A mono 16-bit PCM sine of `seconds`.
void writeWav(const std::filesystem::path& file, double seconds) {
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory, which is the order WAV expects on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first eight bytes of the 44-byte header: two seconds are 44100
    // samples, or 88200 bytes of data, so 88236 is written.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Goes through the signed type first, because converting a negative floating-point value
        // straight to an unsigned one is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
}

class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "assets" / "Audio");
        writeWav(dir.path() / "assets" / "Audio" / "beep.wav", 2.0);
        auto options = testing_support::testOptions(dir.path() / "data");
        options.assetRoots = {dir.path() / "assets"};
        app = std::make_unique<engine::App>(options);
    }

    // Declared before the app, so it is destroyed after it and the folder outlives its user.
    testing_support::TempDir dir;
    std::unique_ptr<engine::App> app;
};

TEST_F(MixerAudio, PlaysLoopsAndStopsClipsByNameOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1); // SDL's device that plays into nothing
    std::string error;
    auto backend = audio::MixerAudioBackend::open(*app, &error);
    ASSERT_NE(backend, nullptr) << error;

    backend->play(1, "Audio/beep", true, 0.5f);
    EXPECT_TRUE(backend->isPlaying(1));
    backend->playOneShot(1, "Audio/beep", 1.0f);
    backend->pause(1);
    EXPECT_TRUE(backend->isPlaying(1)) << "the one-shot is not paused with the voice";
    backend->stop(1);
    EXPECT_FALSE(backend->isPlaying(1)) << "stop ends the voice and the one-shots";

    // The empty name and a missing clip play nothing; a missing clip is logged.
    backend->play(2, "", false, 1.0f);
    EXPECT_FALSE(backend->isPlaying(2));
    // Empties the captured log, so the check below can only find a line from the missing clip.
    app->log().takeCaptured();
    backend->play(3, "Audio/nothing_here", false, 1.0f);
    EXPECT_FALSE(backend->isPlaying(3));
    EXPECT_TRUE(app->log().contains("nothing_here"));

    // Another source's sound is not touched by this one's stop or release.
    backend->play(4, "Audio/beep", false, 1.0f);
    backend->play(5, "Audio/beep", false, 1.0f);
    backend->release(4);
    EXPECT_FALSE(backend->isPlaying(4));
    EXPECT_TRUE(backend->isPlaying(5));
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(MixerAudio, WithoutADeviceOneWarningIsLoggedAndSourcesKeepRecording) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    app->log().takeCaptured();
    // Installing fails, yet the app must still have a working audio service: the play below goes
    // through the ordinary interface and turns up in the null backend's list.
    EXPECT_FALSE(audio::installMixerAudio(*app));
    int warnings = 0;
    for (const engine::LogLine& line : app->log().takeCaptured()) {
        warnings += line.level == engine::LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    ASSERT_NE(app->services().nullAudio(), nullptr);
    app->services().audio().play(7, "Audio/menuc", true, 0.25f);
    ASSERT_EQ(app->services().nullAudio()->plays().size(), 1u);
    EXPECT_EQ(app->services().nullAudio()->plays()[0].clip, "Audio/menuc");
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
