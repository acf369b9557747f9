// Leaving a match during play: the save dialog, the saved file, resuming it, saving it again.
#include "engine/game_object.h"
#include "engine/rgb24_levels.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/services.h"
#include "engine/world.h"
#include "match/preview_picture.h"
#include "match/state_file.h"
#include "match/state_json.h"
#include "match_play.h"
#include "persistent/a_state.h"
#include "setup/quick_match.h"
#include "setup/sp_loader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <regex>

using testing_support::GameApp;
using namespace results_test;

namespace {

// The setup string most tests here start from, which keeps their matches comparable. The name is
// given in lower case; the replay test expects it back as ANNA.
const std::string kField = "size=4,density=0.15,hints=on,seed=7,name=anna";

/// Plays a little, leaves with the exit control and answers the dialog with `save`.
void playAndLeave(GameApp& m, bool save) {
    // These two words and the one error are the numbers the first test looks for in the saved
    // file: two paths with isSeen set and an errcnt of 1. Change them together.
    findWords(m, 2);
    makeError(m);
    // The first test expects a saved play_time of at least 1.5 seconds, which this run provides.
    testing_support::runSeconds(m.app(), 1.5);
    lexidice::Cmgr& c = m.loadedCmgr();
    c.LoadMMenu();
    // The dialog need not be up when LoadMMenu returns, so frames are run until isModal is set,
    // for at most 2 seconds.
    ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
    EXPECT_EQ(m.text("load_bar_text"), "Save game");
    EXPECT_FALSE(c.tfld->gameObject().activeSelf());
    // A whole second passes with the dialog open. If leaving did not wait for the answer, the
    // match would be gone by the check below.
    testing_support::runSeconds(m.app(), 1);
    EXPECT_TRUE(m.cmgr() != nullptr) << "the dialog waits for its answer";
    m.click(save ? "save_ok_btn" : "save_no_btn");
    ASSERT_TRUE(runUntilLeft(m));
}

// Takes the state by value, so the caller's play_time stays intact. The clock is zeroed because a
// resumed match has already begun to count when it is compared; going through JSON lets one
// comparison cover the rest of the state.
nlohmann::json withoutClock(lexidice::GameState gs) {
    gs.play_time = 0;
    return lexidice::stateToJson(gs);
}

TEST(SavedGame, LeavingDuringPlaySavesTheWholeMatchWithPreviewAndTurns) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    lexidice::Cmgr& c = m.loadedCmgr();
    playAndLeave(m, true);
    const auto files = savedGames(m);
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    // The pattern has no room for a counter such as " (2)", so the first save in an empty folder
    // must get the plain time as its name.
    EXPECT_TRUE(
        std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d \d\d \d\d \d\d_savegame\.bin)")))
        << name;
    const lexidice::GameState saved = lexidice::readStateFile(files[0]);
    EXPECT_EQ(saved.errcnt, 1);
    EXPECT_EQ(std::count_if(saved.lst.begin(), saved.lst.end(), [](auto& p) { return p.isSeen; }),
              2);
    EXPECT_GE(saved.play_time, 1.5);
    ASSERT_TRUE(saved.angles.has_value());
    // The third dimension has seven entries for each die. The resuming test below compares entry 0
    // with the die's local Euler angles.
    EXPECT_EQ(saved.angles->extent(2), 7u);
    // 1280 x 720: a 320 x 216 picture and its levels down to 1 x 1.
    ASSERT_TRUE(saved.preview.has_value());
    // Adds up w * h * 3 bytes for each level: 207360 for 320 x 216, 51840 for 160 x 108, and so on
    // through 5 x 3 and 2 x 1 to 3 bytes for 1 x 1, 276414 in all.
    std::size_t chain = 0;
    // Each side halves rounding down but stops at 1, so the shorter side waits there while the
    // longer one goes on. The break comes after the addition, so the 1 x 1 level is counted too.
    for (int w = 320, h = 216;; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        chain += static_cast<std::size_t>(w * h * 3);
        if (w == 1 && h == 1) {
            break;
        }
    }
    EXPECT_EQ(saved.preview->size(), chain);
    EXPECT_TRUE(std::filesystem::exists(m.app().dataDir() / "mwnn.dat"))
        << "the dictionary's copy stays for the next match";
    (void)c;
}

TEST(SavedGame, NoMeansNoFileAndAPausedMatchAsksToo) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    playAndLeave(m, false);
    EXPECT_TRUE(savedGames(m).empty());
    EXPECT_TRUE(m.app().log().contains("not save"));

    ASSERT_TRUE(m.startQuickMatch(kField));
    lexidice::Cmgr& c = m.loadedCmgr();
    c.play_pause();
    c.LoadMMenu();
    ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2)) << "a paused match asks as well";
    EXPECT_EQ(m.text("load_bar_text"), "Save game");
    m.click("save_ok_btn");
    ASSERT_TRUE(runUntilLeft(m, 2));
    const auto files = savedGames(m);
    // The same app has already left one match with "no", so exactly one file here also shows that
    // the first answer wrote none.
    ASSERT_EQ(files.size(), 1u);
    const lexidice::GameState saved = lexidice::readStateFile(files[0]);
    EXPECT_TRUE(saved.preview.has_value()) << "the picture taken when the match was paused";
    EXPECT_TRUE(saved.angles.has_value());
}

/// Every way out of a running or paused match asks, and the question turns back into the
/// match as it was: nothing saved, nothing lost, paused stays paused, play goes on.
TEST(SavedGame, EveryWayOutAsksAndTheWayBackReturnsToTheMatchAsItWas) {
    // Both the way out and the way back are kept as JSON text for the driver, so a key press and a
    // click go through the same m.run call.
    struct Case {
        const char* name;
        bool paused;
        std::string wayOut; ///< a driver command
        std::string back;   ///< a driver command
    };
    const std::string exitClick = R"({"click": "exit_btn"})";
    const std::string backClick = R"({"click": "save_back_btn"})";
    const std::string escape = R"({"key": "escape"})";
    const Case cases[] = {
        {"home control while playing", false, exitClick, backClick},
        {"home control while paused", true, exitClick, backClick},
        {"back key, and back key again", false, escape, escape},
        {"back key while paused", true, escape, backClick},
        {"replay while playing", false, R"({"click": "replay_btn"})", backClick},
        {"replay while paused", true, R"({"click": "replay_btn"})", backClick},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new app for each case, because the counts of saved files below, none and later one,
        // must not include files of another case.
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch(kField));
        findWords(m, 1);
        lexidice::Cmgr& c = m.loadedCmgr();
        if (k.paused) {
            // The same control pauses here and starts play again further down.
            m.click("play_btn");
            ASSERT_FALSE(c.isPlay);
            EXPECT_EQ(c.map_cam_tf->gameObject().getComponent<engine::Camera>()->targetTexture,
                      nullptr)
                << "the picture taken at the pause leaves the small map on the screen";
        }
        testing_support::runSeconds(m.app(), 0.5);
        // A copy, not a reference: c.gs goes on changing while the question is open and
        // afterwards, and the checks need the values from before it.
        const lexidice::GameState before = c.gs;
        const glm::vec3 camera = c.main_cam_tf->position();

        m.run(k.wayOut);
        ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
        EXPECT_EQ(m.text("load_bar_text"), "Save game");
        EXPECT_EQ(m.dump("save_back_btn").value("active", false), true);
        // Long enough to tell: if the clock ran during the question, play_time would be off by a
        // second, far beyond the 0.1 allowed below.
        testing_support::runSeconds(m.app(), 1);
        m.run(k.back);
        testing_support::runFrames(m.app(), 3);

        // Comparing addresses shows that the match was not rebuilt, and that the reference c may
        // still be used in the checks that follow.
        ASSERT_EQ(m.cmgr(), &c) << "still the same match";
        EXPECT_FALSE(c.isModal);
        EXPECT_TRUE(savedGames(m).empty());
        // Three signs must agree with the earlier state: in play the field is shown and the panel
        // hidden, in a pause the other way round.
        EXPECT_EQ(c.isPlay, !k.paused);
        EXPECT_EQ(c.tfld->gameObject().activeSelf(), !k.paused);
        EXPECT_EQ(m.find("svpanel")->activeSelf(), k.paused);
        if (k.paused) {
            EXPECT_EQ(m.text("load_bar_text"), "PAUSE");
        }
        EXPECT_FALSE(m.find("save_back_btn")->activeSelf());
        EXPECT_EQ(c.gs.score, before.score);
        EXPECT_EQ(c.gs.lst.size(), before.lst.size());
        // A running match plays a few frames before the dialog opens and three after the answer,
        // hence 0.1; a paused clock must not move at all.
        EXPECT_NEAR(c.gs.play_time, before.play_time, k.paused ? 1e-9 : 0.1)
            << "the question's time is not played";
        EXPECT_EQ(c.main_cam_tf->position(), camera) << "the view stays where it was";

        // Play goes on where it was: the clock counts, words count, and the way out asks anew.
        if (k.paused) {
            m.click("play_btn");
        }
        testing_support::runSeconds(m.app(), 1);
        EXPECT_GT(c.gs.play_time, before.play_time + 0.9);
        // Asks for the first two words although one was confirmed before the question. The score
        // must rise above the snapshot, which shows that words still count.
        findWords(m, 2);
        // Copied before leaving, as c refers to the match that is about to go; afterwards the file
        // is compared with this number.
        const int score = c.gs.score;
        EXPECT_GT(score, before.score);
        m.click("exit_btn");
        ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
        m.click("save_ok_btn");
        ASSERT_TRUE(runUntilLeft(m));
        ASSERT_EQ(savedGames(m).size(), 1u);
        EXPECT_EQ(lexidice::readStateFile(savedGames(m)[0]).score, score);
    }
}

TEST(SavedGame, ReplayAsksAndThenPlaysTheSameSetupAgain) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    findWords(m, 1);
    lexidice::Cmgr& first = m.loadedCmgr();
    // Needed for the wait below to mean anything: it recognises the new match by its score of 0,
    // which the old match would also meet if it had scored nothing.
    ASSERT_GT(first.gs.score, 0);
    m.click("replay_btn");
    ASSERT_TRUE(m.runUntil([&] { return first.isModal; }, 2));
    m.click("save_no_btn");
    // The new match is the one with no score yet.
    ASSERT_TRUE(m.runUntil(
        [&] {
            // There may be no match at all while one gives way to the other, so the pointer is
            // checked first, and the score is read only once the match is loaded.
            lexidice::Cmgr* now = m.cmgr();
            return now != nullptr && now->loaded && now->gs.score == 0;
        },
        60));
    EXPECT_TRUE(savedGames(m).empty());
    EXPECT_EQ(m.cmgr()->gs.score, 0) << "a new match";
    EXPECT_EQ(m.cmgr()->gs.me, std::optional<std::string>("ANNA")) << "with the same setup";
}

TEST(SavedGame, ResumingRebuildsTheMatchAndSavingAgainLeavesOneFile) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    // Hints are switched on before leaving so that the caption can be read in play and compared
    // after the resume.
    m.loadedCmgr().hint_on();
    const std::string hintCaption = m.text("hint_cp");
    playAndLeave(m, true);
    const auto first = savedGames(m);
    ASSERT_EQ(first.size(), 1u);
    const lexidice::GameState saved = lexidice::readStateFile(first[0]);

    ASSERT_TRUE(m.startQuickMatch("resume=" + first[0].string()));
    lexidice::Cmgr& c = m.loadedCmgr();
    // Compares nearly everything at once; the clock is left out here and checked on its own after
    // the dice.
    EXPECT_EQ(withoutClock(c.gs), withoutClock(saved));
    EXPECT_EQ(m.text("ec"), "1");
    EXPECT_EQ(m.text("hint_cp"), hintCaption) << "the caption reads as it did in play";
    EXPECT_EQ(m.text("score"), "SCORE\n" + std::to_string(saved.score));
    // Every die shows its letters and stands as it was left.
    for (int i = 0; i < saved.sz; ++i) {
        for (int j = 0; j < saved.sz; ++j) {
            engine::Transform* die =
                c.tfld->find("c" + std::to_string(i) + "_" + std::to_string(j));
            ASSERT_NE(die, nullptr);
            // Angles are indexed by (i, j), in the order of the die's name, while sym below is
            // indexed by (j, i). Swapping either one compares a die with its mirror across the
            // diagonal.
            const glm::vec3 want = (*saved.angles)(std::size_t(i), std::size_t(j), 0);
            const glm::vec3 got = die->localEulerAngles();
            for (int k = 0; k < 3; ++k) {
                // Angles that differ by a full turn are equal. The shift by 0.5 keeps values just
                // below 360 near zero: a difference of 359.99 becomes 360.49, then 0.49, then
                // -0.01.
                const float d = std::fmod(std::abs(got[k] - want[k]) + 0.5f, 360.0f) - 0.5f;
                EXPECT_NEAR(d, 0.0f, 0.05f) << i << "," << j;
            }
            auto* face = die->child(1).gameObject().getComponent<engine::MeshRenderer>();
            const char letter = static_cast<char>((*saved.sym)(std::size_t(j), std::size_t(i), 0));
            EXPECT_EQ(face->sharedMaterial()->name, std::string("mat_") + letter);
        }
    }
    // The clock goes on from the saved time.
    testing_support::runSeconds(m.app(), 1);
    // The small tolerance also covers the resume itself: more than 0.05 seconds counted while
    // loading would fail here.
    EXPECT_NEAR(c.gs.play_time, saved.play_time + 1, 0.05);
    EXPECT_TRUE(c.isPlay);

    c.LoadMMenu();
    ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
    m.click("save_ok_btn");
    ASSERT_TRUE(runUntilLeft(m));
    const auto second = savedGames(m);
    ASSERT_EQ(second.size(), 1u) << "one match, one file";
    // One file alone could also mean that the old one was overwritten. The different name shows
    // that a new file was written and the older one removed.
    EXPECT_NE(second[0], first[0]);
    EXPECT_GT(lexidice::readStateFile(second[0]).play_time, saved.play_time);
}

TEST(SavedGame, AResumedGamePlayedToItsEndLosesItsFile) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    playAndLeave(m, true);
    const auto files = savedGames(m);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(m.startQuickMatch("resume=" + files[0].string()));
    findAllWords(m);
    EXPECT_TRUE(m.loadedCmgr().isWin);
    // Winning removes the file the match was resumed from, and the finished game is found as a row
    // in the records instead.
    EXPECT_TRUE(savedGames(m).empty());
    ASSERT_EQ(recordRows(m).size(), 1u);
}

TEST(SavedGame, AnUnreadableFileIsKeptAndTheMatchGoesBackToTheMenu) {
    GameApp m;
    const std::filesystem::path bad = m.app().dataDir() / "broken_savegame.bin";
    std::ofstream(bad) << "not a saved game";
    EXPECT_FALSE(m.startQuickMatch("resume=" + bad.string(), 1));
    EXPECT_NE(m.text("load_bar_text").find("This saved game cannot be read."), std::string::npos);
    ASSERT_FALSE(m.app().services().notices().empty());
    EXPECT_TRUE(runUntilLeft(m, 5));
    EXPECT_TRUE(std::filesystem::exists(bad));
}

TEST(SavedGame, AFileWithAClockThatCannotBeRealIsKeptAndRecordsNothing) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    playAndLeave(m, true);
    const auto files = savedGames(m);
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> good((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // play_time (Double) is followed by t_lim (Single) in the state's values.
    const double played = lexidice::readStateFile(files[0]).play_time;
    char pattern[sizeof played];
    std::memcpy(pattern, &played, sizeof played);
    // The position of play_time is found by searching for its own eight bytes, which relies on the
    // file holding the double just as it lies in memory.
    const auto at = std::search(good.begin(), good.end(), pattern, pattern + sizeof played);
    ASSERT_NE(at, good.end());
    const auto offset = static_cast<std::size_t>(at - good.begin());
    struct Case {
        std::size_t offset;
        std::vector<char> bytes;
    };
    // The result is as long as the value's type, 8 bytes for a double and 4 for a float, so each
    // patch covers exactly one field.
    const auto bytesOf = [](auto v) {
        std::vector<char> out(sizeof v);
        std::memcpy(out.data(), &v, sizeof v);
        return out;
    };
    const Case cases[] = {{offset, bytesOf(std::numeric_limits<double>::quiet_NaN())},
                          {offset, bytesOf(std::numeric_limits<double>::infinity())},
                          {offset, bytesOf(1e300)},
                          {offset + 8, bytesOf(std::numeric_limits<float>::infinity())},
                          {offset + 8, bytesOf(-2.0f)}};
    for (const Case& c : cases) {
        // Starts again from the good bytes, so each case damages a single field.
        std::vector<char> bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.offset));
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the next line resumes from it.
        std::ofstream(files[0], std::ios::binary).write(bad.data(), static_cast<long>(bad.size()));
        EXPECT_FALSE(m.startQuickMatch("resume=" + files[0].string(), 1));
        EXPECT_NE(m.text("load_bar_text").find("This saved game cannot be read."),
                  std::string::npos);
        EXPECT_TRUE(runUntilLeft(m, 5));
        EXPECT_TRUE(std::filesystem::exists(files[0])) << c.offset;
        // Looks for the database file itself, so the match that was left and saved earlier in this
        // test must not have created it either.
        EXPECT_FALSE(
            std::filesystem::exists(m.app().dataDir().string() + lexidice::AState::kDatabaseName))
            << "no record: " << c.offset;
    }
}

TEST(PreviewPicture, TheUpperRightPartAndItsLevelChain) {
    // The right quarter of the width and the top 0.3 of the height: 1080 * 0.75 = 810 and 1920 *
    // 0.7 = 1344, with y counted from the bottom edge.
    const lexidice::PixelRect r = lexidice::previewRect(1080, 1920);
    EXPECT_EQ(r.x, 810);
    EXPECT_EQ(r.y, 1344);
    EXPECT_EQ(r.w, 270);
    EXPECT_EQ(r.h, 576);
    // 3 x 2: level 0, then 1 x 1 (the mean of the first 2 x 2 block).
    const std::vector<std::uint8_t> px = {0, 0, 0, 4, 4, 4, 9, 9, 9, 8, 8, 8, 0, 0, 0, 9, 9, 9};
    const auto chain = engine::rgb24WithLevels(px, 3, 2);
    ASSERT_EQ(chain.size(), 18u + 3u);
    EXPECT_EQ(chain[18], 3); // (0 + 4 + 8 + 0 + 2) / 4; the odd column is dropped
    // The buffer holds 18 bytes but 2 x 2 pixels need 12; a size that does not fit gives an empty
    // result.
    EXPECT_EQ(engine::rgb24WithLevels(px, 2, 2).size(), 0u);
    // 1080 x 1920: 466560 bytes of level 0, then its levels; a flat picture stays flat.
    const auto big = engine::rgb24WithLevels(std::vector<std::uint8_t>(466560, 7), 270, 576);
    ASSERT_GT(big.size(), 466560u);
    // The last byte belongs to the 1 x 1 level. Rounding must not drift on the way down: (4 * 7 +
    // 2) / 4 is still 7.
    EXPECT_EQ(big.back(), 7);
}

TEST(PreviewPicture, TheMapIsFittedWholeAndUndistortedIntoThePicture) {
    const std::array<std::uint8_t, 3> fill{1, 2, 3};
    // 4 x 2, red left, blue right, into 2 x 2: one row of red, blue, the rest filled.
    const std::vector<std::uint8_t> wide = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255,
                                            255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    // The scale is 2 / 4, so the map becomes 2 x 1. One row is left over and goes after the
    // picture, as half of one rounds down to no row before it.
    EXPECT_EQ(lexidice::fitPicture(wide, 4, 2, 2, 2, fill),
              (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255, 1, 2, 3, 1, 2, 3}));
    // 1 x 2 into 3 x 2: centred, a filled column on each side.
    const std::vector<std::uint8_t> tall = {10, 10, 10, 20, 20, 20};
    EXPECT_EQ(
        lexidice::fitPicture(tall, 1, 2, 3, 2, fill),
        (std::vector<std::uint8_t>{1, 2, 3, 10, 10, 10, 1, 2, 3, 1, 2, 3, 20, 20, 20, 1, 2, 3}));
    // Halving takes the mean of each 2 x 2 block.
    const std::vector<std::uint8_t> block = {0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12};
    // (0 + 4 + 8 + 12) / 4 = 6 in each channel.
    EXPECT_EQ(lexidice::fitPicture(block, 2, 2, 1, 1, fill), (std::vector<std::uint8_t>{6, 6, 6}));
    // The viewport's pixels, kept on the screen.
    const lexidice::PixelRect r = lexidice::viewportPixels({0.75f, 0.5f, 0.25f, 0.3f}, 1280, 720);
    // The fractions are multiplied by the screen size: 0.75 * 1280 = 960 and 0.5 * 720 = 360, and
    // likewise 320 x 216 for the size.
    EXPECT_EQ(r.x, 960);
    EXPECT_EQ(r.y, 360);
    EXPECT_EQ(r.w, 320);
    EXPECT_EQ(r.h, 216);
    // Half of 100 would be 50 pixels from x = 90, past the edge, so the width is cut to the 10
    // that remain.
    EXPECT_EQ(lexidice::viewportPixels({0.9f, 0.9f, 0.5f, 0.5f}, 100, 100).w, 10);
}

} // namespace

namespace {

TEST(QuickMatchResume, TakesTheRestOfTheStringAsAnAbsoluteFile) {
    lexidice::SPLoader l;
    // The comma and the space after "resume=" belong to the file name, so other settings have to
    // come before it, as the name does here.
    lexidice::parseQuickMatch("name=bo,resume=saves/a, b_savegame.bin", l);
    EXPECT_TRUE(l.is_continue);
    // A relative path is completed with the current working directory.
    EXPECT_EQ(l.loaded_file,
              (std::filesystem::current_path() / "saves/a, b_savegame.bin").string());
    EXPECT_EQ(l.pname, "BO");
    lexidice::SPLoader empty;
    EXPECT_THROW(lexidice::parseQuickMatch("resume=", empty), lexidice::QuickMatchError);
}

} // namespace
