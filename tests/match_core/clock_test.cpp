// The clock with its limit colours, pause, zoom and the view's home positions.
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene/null_audio_backend.h"
#include "engine/services.h"
#include "engine/ui/text.h"
#include "game_app.h"
#include "persistent/android_caller.h"
#include "persistent/colour_palette.h"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using testing_support::GameApp;

namespace {

// Looks among inactive objects too, so the colour can be read while the clock is hidden. The
// result is not checked for null: call it only once a match screen with its clock exists.
glm::vec4 clockColour(GameApp& m) {
    return m.app().world().findIncludingInactive("timert")->getComponent<engine::Text>()->color;
}

// A limit of 120 s has quarters of 30 s, and the samples at 29.5, 31, 61 and 91 s fall one in
// each. They keep off the exact borders because the wait stops at the first frame at or past the
// wanted time.
TEST(Clock, ColoursOfATwoMinuteLimitAndItsEnd) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,minutes=2,seed=3"));
    lexidice::Cmgr& c = m.loadedCmgr();
    // Runs the game until the match clock, not the app's running time, reaches the given second. A
    // timeout is recorded as a failure but leaves just this lambda, so the checks after the call
    // still run.
    const auto at = [&](double seconds) {
        ASSERT_TRUE(m.runUntil([&] { return c.gs.play_time >= seconds; }, 200));
    };
    at(29.5);
    EXPECT_EQ(clockColour(m), c.far2end);
    at(31);
    EXPECT_EQ(clockColour(m), c.b4middle);
    at(61);
    EXPECT_EQ(clockColour(m), c.middle);
    EXPECT_FALSE(c._end25);
    at(91);
    EXPECT_EQ(clockColour(m), c.nearend);
    EXPECT_TRUE(c._end25);
    at(119);
    EXPECT_FALSE(c.run.ended);
    ASSERT_TRUE(m.runUntil([&] { return c.run.ended; }, 2));
    EXPECT_NEAR(c.gs.play_time, 120.0, 0.05);
    // The tolerance above would accept 119.96, which truncates to 119 and would show 00:01:59.
    // This check demands that the clock ends at 120 or later.
    EXPECT_EQ(static_cast<int>(c.gs.play_time), 120) << "the last second is played";
    EXPECT_EQ(m.text("timert"), "00:02:00");
    EXPECT_FALSE(c.isWin);
    // Counts over the whole match: the alarm must sound once, not again on later frames of the
    // last quarter.
    int alarms = 0;
    for (const auto& r : m.app().services().nullAudio()->plays()) {
        alarms += r.clip == "Audio/03_endg" ? 1 : 0;
    }
    EXPECT_EQ(alarms, 1);
    // The end banner stays 4 s, then the match leaves for the menu.
    EXPECT_EQ(m.text("load_bar_text"), "Good luck for the next time!");
    // The two runs stand on either side of the 4 s: after 3.8 s the match is still there, after
    // 4.8 s it is gone. From then on c refers to a manager that has left, so the last checks go
    // through m.
    testing_support::runSeconds(m.app(), 3.8);
    EXPECT_NE(m.cmgr(), nullptr);
    testing_support::runSeconds(m.app(), 1.0);
    EXPECT_EQ(m.cmgr(), nullptr);
    EXPECT_EQ(m.app().world().findIncludingInactive("spmgr"), nullptr);
}

// Each palette's four quarter colours, and in both the pulse that marks the last quarter
// without its colour: the clock's size holds still before it and changes from frame to frame in
// it.
TEST(Clock, EachPaletteColoursTheQuartersAndOnlyTheLastOnePulses) {
    const lexidice::ClockColours& cb = lexidice::colourBlindClockColours();
    for (const bool colourBlind : {false, true}) {
        SCOPED_TRACE(colourBlind ? "colour-blind palette" : "usual palette");
        GameApp m;
        // Set before the match starts, so that its clock comes up with this palette.
        lexidice::setColourBlindPalette(m.app().prefs(), colourBlind);
        ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,minutes=1,seed=3"));
        lexidice::Cmgr& c = m.loadedCmgr();
        // The usual colours are the match screen's, which the other palette replaces.
        const lexidice::ClockColours screen{c.far2end, c.b4middle, c.middle, c.nearend};
        // Also proves that the two palettes differ; if they were equal, the colour checks below
        // could not tell which one is in use.
        EXPECT_EQ(screen != cb, !colourBlind);
        const lexidice::ClockColours& expected = colourBlind ? cb : screen;
        engine::Transform& clock = m.app().world().findIncludingInactive("timert")->transform();
        // The clock's sizes over the next half second.
        auto sizes = [&] {
            // A set keeps distinct sizes only: a still clock leaves one entry after 30 frames, a
            // pulsing one leaves several.
            std::set<float> seen;
            for (int i = 0; i < 30; ++i) {
                testing_support::runFrames(m.app(), 1);
                seen.insert(clock.localScale().x);
            }
            return seen;
        };
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE(quarter);
            // One minute has quarters of 15 s, so the samples start at 5, 20, 35 and 50 s. The
            // half second of frames measured after each stays well inside its quarter.
            ASSERT_TRUE(m.runUntil([&] { return c.gs.play_time >= 15.0 * quarter + 5.0; }, 200));
            EXPECT_EQ(clockColour(m), expected[static_cast<size_t>(quarter)]);
            // Tests both directions: more than one size in the last quarter, exactly one in the
            // first three.
            EXPECT_EQ(sizes().size() > 1, quarter == 3);
        }
    }
}

// play_pause is a toggle, so the first call pauses and the second resumes. The count must be
// exactly unchanged after 5 s of pause, and one second after resuming it has grown by about 1,
// which shows that the paused time is not added later.
TEST(Clock, PauseHidesTheFieldAndStopsCounting) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,seed=3"));
    lexidice::Cmgr& c = m.loadedCmgr();
    testing_support::runSeconds(m.app(), 2);
    c.play_pause();
    const double paused = c.gs.play_time;
    testing_support::runSeconds(m.app(), 5);
    EXPECT_DOUBLE_EQ(c.gs.play_time, paused);
    EXPECT_FALSE(c.tfld->gameObject().activeSelf());
    EXPECT_EQ(m.text("load_bar_text"), "PAUSE");
    c.play_pause();
    testing_support::runSeconds(m.app(), 1);
    EXPECT_NEAR(c.gs.play_time, paused + 1, 0.05);
    EXPECT_TRUE(c.tfld->gameObject().activeSelf());
    EXPECT_FALSE(c.svpanel->activeSelf());
}

TEST(View, ZoomStopsAtItsBounds) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,seed=3"));
    lexidice::Cmgr& c = m.loadedCmgr();
    for (int i = 0; i < 60; ++i) {
        c.zoom(true);
    }
    // Together the two checks allow 1.3499 to 1.361: zooming in reaches the bound and may pass it
    // by about one small step, but must not stop short. The lower bound is mirrored below, from
    // 0.339 to 0.3501.
    EXPECT_NEAR(c.tfld->localScale().x, 1.35f, 0.011f);
    EXPECT_GE(c.tfld->localScale().x, 1.35f - 1e-4f);
    for (int i = 0; i < 200; ++i) {
        c.zoom(false);
    }
    EXPECT_NEAR(c.tfld->localScale().x, 0.35f, 0.011f);
    EXPECT_LE(c.tfld->localScale().x, 0.35f + 1e-4f);
    // Zooming leaves the match modal until zoomEnd, so a run of zoom calls has to be closed by it.
    EXPECT_TRUE(c.isModal);
    c.zoomEnd();
    EXPECT_FALSE(c.isModal);
    c.viewCentrify();
    EXPECT_EQ(c.tfld->localScale(), glm::vec3(1.0f));
}

// Reads where the screen file places an object, as the base to measure the match's home positions
// from. An unknown name throws, so a renamed object fails the test instead of being compared with
// a made-up position.
glm::vec3 screenPosition(GameApp& m, const std::string& name) {
    auto screen = m.app().resources().requireJson("screens/wcube");
    for (const auto& o : (*screen)["objects"]) {
        if (o["name"] == name) {
            return {o["position"][0].get<float>(), o["position"][1].get<float>(),
                    o["position"][2].get<float>()};
        }
    }
    throw std::runtime_error("no " + name);
}

TEST(View, HomePositionsMoveForSmallFieldsOnly) {
    for (int size : {5, 8}) {
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch("size=" + std::to_string(size) + ",density=0.15,seed=3"));
        lexidice::Cmgr& c = m.loadedCmgr();
        // Subtracting the screen's own position leaves just the shift made for the field size: for
        // size 5 the main camera moves 4.5 along z and the map camera 0.25 along y and 14.85 along
        // z, while for size 8 both stay put.
        const glm::vec3 mcam = c.gs.mcam_vec - screenPosition(m, "Main Camera");
        const glm::vec3 smcam = c.gs.smcam_vec - screenPosition(m, "small_map_camera");
        const glm::vec3 wantMain = size == 5 ? glm::vec3(0, 0, 4.5f) : glm::vec3(0);
        const glm::vec3 wantMap = size == 5 ? glm::vec3(0, 0.25f, 14.85f) : glm::vec3(0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mcam[k], wantMain[k], 1e-3) << size;
            EXPECT_NEAR(smcam[k], wantMap[k], 1e-3) << size;
        }
    }
}

// The start must fail, yet the manager has to remain reachable with loaded still false, and the
// loading bar carries the message.
TEST(Dictionary, AMissingResourceShowsNull) {
    GameApp m({.withDictionary = false});
    EXPECT_FALSE(m.startQuickMatch("size=3,seed=1", 5));
    EXPECT_EQ(m.text("load_bar_text"), "null");
    EXPECT_FALSE(m.loadedCmgr().loaded);
}

TEST(Clock, ReloadClosesThisMatchsDictionary) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,seed=3"));
    lexidice::Cmgr& c = m.loadedCmgr();
    ASSERT_TRUE(c.memdb);
    c.Reload();
    ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2)) << "a running match asks first";
    EXPECT_TRUE(c.memdb) << "open until the answer";
    // Answering the question is what closes the dictionary. memdb is checked at once, before
    // another frame runs, while the log line may come later and is waited for.
    c.save_dlg(false);
    EXPECT_FALSE(c.memdb);
    EXPECT_TRUE(m.runUntil([&] { return m.app().log().contains("mwnn.dat has been closed"); }, 5));
}

TEST(Clock, ClosingTheDictionaryLeavesNoAnswerForTheNextMatchsOpen) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,seed=3"));
    lexidice::Cmgr& c = m.loadedCmgr();
    // Copied before closing, so the key to look up doesn't depend on what closing does to the run.
    // An empty path would make the final check pass without proving anything, hence the assertion.
    const std::string path = c.run.dictPath;
    ASSERT_FALSE(path.empty());
    c.closeDictionary();
    // A late acknowledgement would be taken as the next open's answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(c.ac->waiticks().contains(path));
}

} // namespace
