/*
 * Checks audio sources against a backend that records requests instead of making sound. The
 * sources turn clip names, volumes and loop flags into play requests, and the tests read back the
 * recorded plays, the voices' volumes and whether a source counts as playing. Frames advance the
 * time that ends one-shots. The clips are stub files in a temporary resource folder, so a name can
 * be found or missing as a test needs.
 */
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene/audio_listener.h"
#include "engine/scene/audio_source.h"
#include "engine/scene/null_audio_backend.h"
#include "engine/services.h"
#include "test_app.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::runFrames;

namespace {

// Two sources share one object, so the tests can tell their voices apart by source id alone. The
// backend reference belongs to the application and is valid as long as it lives.
class AudioTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    testing_support::TempDir assets;
    App app{testing_support::testOptions(dir.path())};
    NullAudioBackend& audio = *app.services().nullAudio();
    GameObject& settings = app.world().create("settings");
    AudioSource& amb = settings.addComponent<AudioSource>();
    AudioSource& fx = settings.addComponent<AudioSource>();

    void SetUp() override {
        std::filesystem::create_directories(assets.path() / "Audio");
        for (const char* clip : {"menuc", "00_loading", "01_guess", "05_click"}) {
            // The content is not real sound data. The tests need only that the name leads to a
            // file.
            std::ofstream(assets.path() / "Audio" / (std::string(clip) + ".wav")) << "RIFF";
        }
        app.resources().addRootFirst(assets.path());
    }
};

// The parts of a recorded play that the tests compare. The source id is left out, so expected
// lists can be written without knowing it.
struct Play {
    std::string clip;
    bool loop;
    float volume;
    bool operator==(const Play&) const = default;
};

std::vector<Play> plays(const NullAudioBackend& audio) {
    std::vector<Play> out;
    for (const auto& r : audio.plays()) {
        out.push_back({r.clip, r.loop, r.volume});
    }
    return out;
}

} // namespace

TEST_F(AudioTest, PlaysAreRecordedWithLoopAndVolume) {
    amb.setClip("Audio/menuc");
    amb.setLoop(true);
    amb.setVolume(0.25f);
    amb.play();
    fx.setVolume(0.5f);
    fx.setClip("Audio/05_click");
    fx.play();
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 is the 0.25 expected below.
    fx.playOneShot("Audio/01_guess", 0.5f);
    fx.setVolume(3.0f);
    // Volumes above 1 are cut to 1. The change comes after the plays, whose recorded volumes stay
    // as they were.
    EXPECT_EQ(fx.volume(), 1.0f);
    const std::vector<Play> expected = {{"Audio/menuc", true, 0.25f},
                                        {"Audio/05_click", false, 0.5f},
                                        {"Audio/01_guess", false, 0.25f}};
    EXPECT_EQ(plays(audio), expected);
    EXPECT_NE(amb.sourceId(), fx.sourceId());
    // Muting keeps the volume setting and silences the voice.
    amb.setMute(true);
    EXPECT_EQ(amb.volume(), 0.25f);
    EXPECT_EQ(audio.voiceVolume(amb.sourceId()), 0.0f);
}

TEST_F(AudioTest, ANameWithoutAClipPlaysNothing) {
    amb.setClip("Audio/00_loading");
    amb.setLoop(true);
    amb.play();
    ASSERT_TRUE(amb.isPlaying());
    // The match clock's start plays "Audio/" + "": the ambient channel falls silent.
    amb.stop();
    // A bare folder and an empty name both mean no clip: nothing is played and nothing is logged.
    // The count stays at 1, from the play at the top.
    amb.setClip("Audio/");
    amb.play();
    amb.setClip("");
    amb.play();
    fx.playOneShot("");
    EXPECT_EQ(plays(audio).size(), 1u);
    EXPECT_FALSE(amb.isPlaying());
    EXPECT_FALSE(app.log().contains("not found"));
    amb.setClip("Audio/nothing_here");
    amb.play();
    EXPECT_EQ(plays(audio).size(), 1u);
    // A name that points at a clip but finds none is also silent, but it leaves a message, unlike
    // the empty names above.
    EXPECT_TRUE(app.log().contains("sound clip 'Audio/nothing_here' not found"));
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndOneShotsForTheirLength) {
    amb.setClip("Audio/menuc");
    amb.setLoop(true);
    amb.play();
    fx.setClip("Audio/05_click");
    fx.play(); // length unknown: playing for the frame it started in
    // The length is given by hand, so the one-shot has a known end at 0.5 s.
    audio.setClipLength("Audio/01_guess", 0.5);
    AudioSource& third = settings.addComponent<AudioSource>();
    third.playOneShot("Audio/01_guess");
    EXPECT_TRUE(fx.isPlaying());
    runFrames(app, 1);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(third.isPlaying());
    // With the frame before, 31 frames have passed, about 0.517 s, which is just beyond the clip's
    // length. The loop has no such end and goes on.
    runFrames(app, 30);
    EXPECT_FALSE(third.isPlaying());
    EXPECT_TRUE(amb.isPlaying());
    amb.pause();
    EXPECT_FALSE(amb.isPlaying());
    amb.unPause();
    EXPECT_TRUE(amb.isPlaying());
    // Disabling the source, or its object, stops it.
    settings.setActive(false);
    EXPECT_FALSE(amb.isPlaying());
    settings.setActive(true); // and enabling it again plays it on awake
    EXPECT_TRUE(amb.isPlaying());
    amb.setEnabled(false);
    EXPECT_FALSE(amb.isPlaying());
    // Playing a disabled source does not turn it on; the call is refused with a message.
    amb.play();
    EXPECT_TRUE(app.log().contains("cannot play a disabled audio source"));
}

TEST_F(AudioTest, PlayOnAwakeAndTheListenerVolume) {
    GameObject& menu = app.world().create("menu");
    menu.setActive(false);
    // The source is set up before it joins the object, so clip and loop are in place when awake
    // starts it. The menu is inactive, so adding it plays nothing yet.
    auto source = std::make_unique<AudioSource>();
    source->setClip("Audio/menuc");
    source->setLoop(true);
    auto& music = static_cast<AudioSource&>(menu.addComponent(std::move(source)));
    EXPECT_TRUE(plays(audio).empty());
    menu.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    settings.addComponent<AudioListener>().setVolume(0.4f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.4f);
    // A destroyed source leaves the backend.
    const int id = music.sourceId();
    // The id was copied first, because the reference to the source must not be used once its
    // object is destroyed.
    app.world().destroy(menu);
    runFrames(app, 1);
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_EQ(audio.requests().back().kind, AudioRequest::Kind::Release);
}
