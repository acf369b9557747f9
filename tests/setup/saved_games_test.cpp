// The saved-games panel of the setup screen: listing, conditions, choosing, deleting,
// resuming, files that cannot be read, and the strip by keys.
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/resource_types.h"
#include "engine/rgb24_levels.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "match/saved_game_word_set.h"
#include "match/state_file.h"
#include "setup_screen.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>

using namespace lexidice;
using setup_test::SetupScreen;

namespace {

/// A saved match: size n, with these rules, time played and words found of three.
GameState savedMatch(int n, bool hints, bool diagonals, int errlim, float tlim, double played,
                     int found, bool withPreview = true) {
    GameState gs;
    gs.version = "20.09.18";
    gs.me = "ANNA";
    gs.sz = n;
    gs.allow_hints = hints;
    // A match is either straight or diagonal here, so the panel's direction picture has just these
    // two cases to show.
    gs.dir = diagonals ? kDirDiagonal : kDirStraight;
    gs.errlim = errlim;
    gs.t_lim = tlim;
    gs.play_time = played;
    // The first FOUND of the three words count as seen, so found = 1 gives the caption "1/3" and
    // found = 3 gives "3/3".
    for (int i = 0; i < 3; ++i) {
        Path p(3);
        p.word = "CAT";
        p.isSeen = i < found;
        gs.lst.push_back(p);
    }
    // The array extents are unsigned, and a braced list does not accept a plain int that might be
    // negative, hence the cast beforehand.
    const auto un = static_cast<std::size_t>(n);
    gs.isBack = MdArray<bool, 2>({un, un}, false);
    gs.sym = MdArray<char16_t, 3>({un, un, 6}, u'A');
    // Without a preview the state still writes and loads; only the picture of its entry stays
    // empty.
    if (withPreview) {
        // The preview of a 1280 x 720 screen: 320 x 216 pixels and its reduced levels.
        std::vector<std::uint8_t> level0(320 * 216 * 3, static_cast<std::uint8_t>(40 * n));
        gs.preview = engine::rgb24WithLevels(level0, 320, 216);
    }
    return gs;
}

// Each test writes its files into the fixture's data folder first and opens the panel afterwards,
// because the list is built from what the folder holds at that moment. Entries are then reached by
// name: im_N is the picture and sg_N the caption of entry N, counted from 0 in file name order.
class SavedGames : public SetupScreen {
protected:
    // The "0" is fixed, so DAY must be a single digit from 1 to 9. Within that range name order is
    // day order, and day 1 becomes entry 0.
    std::filesystem::path file(int day) const {
        return dir.path() / ("2024-05-0" + std::to_string(day) + " 10 00 00_savegame.bin");
    }
    // writeStateFile returns an error text, empty on success. A failed ASSERT leaves only this
    // helper, and the test that called it runs on.
    void save(int day, const GameState& gs) const { ASSERT_EQ(writeStateFile(file(day), gs), ""); }
    // The frames after the click let the panel finish its slide, so that later clicks and
    // measurements meet it at rest.
    void openPanel() {
        run(R"({"click": "load_btn"})");
        run(R"({"frames": 15})");
    }
    /// The entries whose picture holds a decoded preview.
    std::vector<int> withPreview(int n) {
        // The indices come out in rising order, which lets the callers read the first and last
        // picture in view from the ends of the vector.
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            if (previewOf(i) != nullptr) {
                out.push_back(i);
            }
        }
        return out;
    }
    std::shared_ptr<engine::Texture> previewOf(int i) {
        // A missing entry, one without an image and one without a sprite all give null, so a
        // caller cannot tell them apart and checks exists() where that matters.
        engine::GameObject* im = app().world().find("im_" + std::to_string(i));
        auto* picture = im == nullptr ? nullptr : im->getComponent<engine::Image>();
        return picture == nullptr || picture->sprite == nullptr ? nullptr
                                                                : picture->sprite->texture;
    }
    long unreadableNotices() {
        // Counting by the exact text keeps other notices out of the result.
        const auto& all = app().services().notices();
        return std::count_if(all.begin(), all.end(),
                             [](const auto& n) { return n.text == SPLoader::kUnreadableSave; });
    }
    float contentRight() {
        // The right anchor is a share of the parent's width, so it grows with the number of
        // entries and can pass 1 when they need more room than the strip has.
        engine::GameObject* c = app().world().find("Content");
        return c->getComponent<engine::RectTransform>()->anchorMax.x;
    }
};

} // namespace

TEST_F(SavedGames, ThePanelListsTheGamesAndShowsTheChosenOnesConditions) {
    // The two games differ in every condition, so a value left over from the other game would
    // show. This one has 3661 s played: 1 h, 1 min and 1 s.
    save(1, savedMatch(5, true, false, 3, 10, 3661, 1));
    // A limit of -1 means none, which leaves both toggles off. The time is 90061 s, a day, an hour
    // and 61 s; from one day up the caption drops the seconds and reads "1d 01:01".
    save(2, savedMatch(6, false, true, -1, -1, 86400 + 3600 + 61, 3));
    openPanel();
    EXPECT_TRUE(spmgr().is_continue);
    // im_1 present and im_2 absent together prove that the list has two entries.
    ASSERT_TRUE(exists("im_1"));
    EXPECT_FALSE(exists("im_2"));
    EXPECT_EQ(dump("sg_0")["text"], "2024-05-01\u00a010:00:00");
    EXPECT_EQ(dump("im_0")["sprite"], "preview/2024-05-01 10 00 00");
    // Two entries of 256 units over a strip 0.89 of 1280 wide: 512 / 1139.2, or about 0.449.
    EXPECT_NEAR(contentRight(), 2 * 256 / (0.89 * 1280), 1e-4);

    // Entry 0 is chosen when the list is built.
    EXPECT_EQ(spmgr().selection_save, 0);
    EXPECT_EQ(spmgr().loaded_file, file(1).string());
    EXPECT_EQ(dump("conditions_cap")["text"], "SAVEGAME CONDITIONS SIZE: 5X5");
    EXPECT_EQ(dump("hint_mode")["sprite"], "Sprites/GAMEL:14");
    EXPECT_EQ(dump("dir_mode")["sprite"], "Sprites/GAMEL:15");
    EXPECT_EQ(dump("ingame_time")["text"], "01:01:01");
    EXPECT_EQ(dump("found_cap")["text"], "1/3");
    EXPECT_TRUE(dump("error_limitation")["isOn"]);
    EXPECT_TRUE(dump("time_limitation")["isOn"]);

    // A click on the picture chooses the game and must refresh every condition, not just the file
    // name.
    run(R"({"click": "im_1"})");
    EXPECT_EQ(spmgr().selection_save, 1);
    EXPECT_EQ(spmgr().loaded_file, file(2).string());
    EXPECT_EQ(dump("conditions_cap")["text"], "SAVEGAME CONDITIONS SIZE: 6X6");
    EXPECT_EQ(dump("hint_mode")["sprite"], "Sprites/GAMEL:9");
    EXPECT_EQ(dump("dir_mode")["sprite"], "Sprites/GAMEL:16");
    EXPECT_EQ(dump("ingame_time")["text"], "1d 01:01");
    EXPECT_EQ(dump("found_cap")["text"], "3/3");
    EXPECT_FALSE(dump("error_limitation")["isOn"]);
    EXPECT_FALSE(dump("time_limitation")["isOn"]);

    // Closing the panel removes the list; the game is no longer resumed.
    run(R"({"click": "lg_close_btn"})");
    // The list goes away with the closing slide, so its objects are looked for only after these
    // frames.
    run(R"({"frames": 15})");
    EXPECT_FALSE(spmgr().is_continue);
    EXPECT_FALSE(exists("im_0"));
    EXPECT_FALSE(exists("frame"));
}

TEST_F(SavedGames, DeletingTheMiddleGameRenumbersTheRest) {
    for (int day = 1; day <= 3; ++day) {
        // The sizes are 4, 5 and 6 for days 1 to 3, so the size caption later tells which file was
        // really loaded.
        save(day, savedMatch(3 + day, false, false, -1, -1, 60, 0));
        std::ofstream(wordSetFileOf(file(day))) << "its word set";
    }
    openPanel();
    // Taken before the deletion, because three entries make the content wider than the two that
    // remain.
    const float wide = contentRight();
    run(R"({"click": "im_1"})");
    run(R"({"click": "del_btn"})");
    EXPECT_FALSE(std::filesystem::exists(file(2)));
    EXPECT_FALSE(std::filesystem::exists(wordSetFileOf(file(2)))) << "it goes with its game";
    EXPECT_TRUE(std::filesystem::exists(file(1)));
    EXPECT_TRUE(std::filesystem::exists(file(3)));
    EXPECT_TRUE(std::filesystem::exists(wordSetFileOf(file(3))));
    // Three entries became two, so the highest number disappears and day 3 moves from entry 2 to
    // entry 1.
    EXPECT_FALSE(exists("im_2"));
    EXPECT_FALSE(exists("sg_2"));
    EXPECT_EQ(dump("sg_1")["text"], "2024-05-03\u00a010:00:00");
    // The choice falls back to the first game, and the loaded file has to follow it, or a start
    // would resume a file that is gone.
    EXPECT_EQ(spmgr().selection_save, 0);
    EXPECT_EQ(spmgr().loaded_file, file(1).string());
    EXPECT_LT(contentRight(), wide);
    // Each remaining picture chooses its own game.
    run(R"({"click": "im_1"})");
    EXPECT_EQ(spmgr().loaded_file, file(3).string());
    EXPECT_EQ(dump("conditions_cap")["text"], "SAVEGAME CONDITIONS SIZE: 6X6");
    run(R"({"click": "im_0"})");
    EXPECT_EQ(spmgr().loaded_file, file(1).string());
}

TEST_F(SavedGames, StartingWithAChosenGameResumesIt) {
    save(1, savedMatch(4, false, false, -1, -1, 60, 0));
    save(2, savedMatch(5, false, false, -1, -1, 60, 0));
    openPanel();
    // Entry 0 is already chosen on opening, so choosing the second one shows that the start
    // follows the click and not the default.
    run(R"({"click": "im_1"})");
    run(R"({"click": "start_btn"})");
    // The change of scene is not done when the click returns; it needs frames to pass.
    run(R"({"frames": 20})");
    EXPECT_EQ(app().screens().current(), "Scenes/wcube");
    EXPECT_TRUE(spmgr().is_continue);
    EXPECT_EQ(spmgr().loaded_file, file(2).string());
    EXPECT_TRUE(std::filesystem::exists(file(2)));
}

TEST_F(SavedGames, WithNoGamesNothingIsShownAndStartDoesNothing) {
    openPanel();
    // -1 stands for no choice, as 0 is a valid entry.
    EXPECT_EQ(spmgr().selection_save, -1);
    EXPECT_FALSE(activeSelf("conditions_cap"));
    EXPECT_FALSE(activeSelf("found_cap"));
    // The highlight waits out of sight, left of the first slot.
    engine::GameObject* frame = app().world().find("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->getComponent<engine::RectTransform>()->offsetMax().x, 0.0f);
    run(R"({"click": "del_btn"})"); // nothing chosen: nothing to delete
    run(R"({"click": "start_btn"})");
    run(R"({"frames": 10})");
    EXPECT_EQ(app().screens().current(), "Scenes/spmenu");
    // Nothing started: the progress bar stays where it was, not inside the panel that closes.
    EXPECT_EQ(app().world().find("pbar")->transform().parent()->gameObject().name(), "Canvas");
}

TEST_F(SavedGames, DeletingTheOnlyGameHidesTheConditionsAndTheHighlight) {
    save(1, savedMatch(4, false, false, -1, -1, 60, 0));
    openPanel();
    EXPECT_TRUE(activeSelf("conditions_cap"));
    // No click on a picture is needed first, since opening the panel has already chosen entry 0.
    run(R"({"click": "del_btn"})");
    EXPECT_FALSE(std::filesystem::exists(file(1)));
    EXPECT_FALSE(exists("im_0"));
    EXPECT_FALSE(activeSelf("conditions_cap"));
    EXPECT_EQ(spmgr().selection_save, -1);
    // The deleted game can no longer be resumed.
    EXPECT_EQ(spmgr().loaded_file, "");
    // With nothing loaded the start button has no game to resume, so the setup screen must remain.
    run(R"({"click": "start_btn"})");
    run(R"({"frames": 10})");
    EXPECT_EQ(app().screens().current(), "Scenes/spmenu");
}

TEST_F(SavedGames, AFileThatCannotBeReadKeepsItsEntryAndIsNeverDeleted) {
    // A readable game comes first on purpose: it is the one chosen on opening, so the unreadable
    // file stays unchosen until the test clicks it.
    save(1, savedMatch(4, true, false, -1, -1, 60, 0));
    { std::ofstream(file(2), std::ios::binary) << "not a saved game"; }
    // Saved on another screen: the game is listed, without its picture.
    save(3, savedMatch(5, false, false, -1, -1, 60, 0, false));
    GameState other = savedMatch(6, false, false, -1, -1, 60, 0);
    // A sound picture of 10 x 10 x 3 = 300 bytes, but not of the 320 x 216 the panel expects.
    other.preview = engine::rgb24WithLevels(std::vector<std::uint8_t>(10 * 10 * 3), 10, 10);
    save(4, other);
    app().log().takeCaptured();
    openPanel();
    // All four files are listed, whatever their content.
    ASSERT_TRUE(exists("im_3"));
    EXPECT_EQ(dump("sg_1")["text"], "2024-05-02\u00a010:00:00");
    // Three causes lead to the same empty picture: a file that is no save, a save without a
    // preview, and a preview of the wrong size.
    EXPECT_TRUE(dump("im_1")["sprite"].is_null());
    EXPECT_TRUE(dump("im_2")["sprite"].is_null());
    EXPECT_TRUE(dump("im_3")["sprite"].is_null());
    EXPECT_TRUE(app().log().contains("Warning: "));
    EXPECT_TRUE(app().log().contains("is not a 320x216 picture"));

    // Choosing it moves the highlight but leaves nothing to resume, and the player is told.
    EXPECT_EQ(unreadableNotices(), 0);
    run(R"({"click": "im_1"})");
    EXPECT_EQ(spmgr().selection_save, 1);
    EXPECT_EQ(spmgr().loaded_file, "");
    EXPECT_TRUE(app().log().contains(" Warning: "));
    // The panel says so where the conditions stood, and those of the game before are gone.
    EXPECT_EQ(dump("conditions_cap")["text"], SPLoader::kUnreadableSave);
    for (const char* shown : {"hint_mode", "dir_mode", "error_limitation", "time_limitation",
                              "lense_im", "ingame_time", "found_cap"}) {
        EXPECT_FALSE(activeSelf(shown)) << shown;
    }
    // The start must be refused without deleting the file and without telling the player a second
    // time, hence the count of exactly one below.
    run(R"({"click": "start_btn"})");
    run(R"({"frames": 10})");
    EXPECT_EQ(app().screens().current(), "Scenes/spmenu");
    EXPECT_EQ(unreadableNotices(), 1);
    EXPECT_TRUE(std::filesystem::exists(file(2)));

    // The next readable game has to bring back what the unreadable one hid, so the caption and a
    // hidden field are both checked.
    run(R"({"click": "im_2"})");
    EXPECT_EQ(spmgr().loaded_file, file(3).string());
    EXPECT_EQ(dump("conditions_cap")["text"], "SAVEGAME CONDITIONS SIZE: 5X5");
    EXPECT_TRUE(activeSelf("found_cap"));
}

TEST_F(SavedGames, OnlyTheEntriesInViewHoldADecodedPreview) {
    constexpr int kSaves = 60;
    const GameState gs = savedMatch(4, false, false, -1, -1, 60, 0);
    for (int i = 0; i < kSaves; ++i) {
        // The zero padding keeps name order equal to number order, so entry i is save i. With 60
        // saves the minutes stay 00 and the seconds run from 00 to 59.
        const auto name = fmt::format("2024-05-01 10 {:02} {:02}_savegame.bin", i / 60, i % 60);
        ASSERT_EQ(writeStateFile(dir.path() / name, gs), "");
    }
    openPanel();
    ASSERT_TRUE(exists("im_" + std::to_string(kSaves - 1)));
    // The strip shows a little over four 256-unit entries of the 1280-pixel screen.
    const std::vector<int> first = withPreview(kSaves);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    EXPECT_LE(first.size(), 6u);
    // Holds only if the indices have no gap: entries 0 to 4, for example, give 4 - 0 + 1 = 5.
    EXPECT_EQ(first.back() - first.front() + 1, static_cast<int>(first.size()));

    // Scrolled to the end, the last entries hold previews and the first ones have let go.
    const std::weak_ptr<engine::Texture> left = previewOf(0);
    engine::GameObject* strip = app().world().find("lg_scroll");
    ASSERT_NE(strip, nullptr);
    // x = 1 is the right end of the strip. The frame after it gives the entries the chance to load
    // and release their previews.
    strip->getComponent<engine::ScrollRect>()->setNormalizedPosition({1.0f, 0.0f});
    run(R"({"frames": 1})");
    const std::vector<int> last = withPreview(kSaves);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), kSaves - 1);
    EXPECT_EQ(last.size(), first.size());
    EXPECT_TRUE(left.expired());

    // Closing the panel frees the rest.
    const std::weak_ptr<engine::Texture> right = previewOf(kSaves - 1);
    // If this pointer were empty already, the check after closing would pass without proving
    // anything.
    ASSERT_FALSE(right.expired());
    run(R"({"click": "lg_close_btn"})");
    run(R"({"frames": 15})");
    EXPECT_TRUE(right.expired());
}

TEST_F(SavedGames, TheArrowsAndPageKeysWalkTheStripAndEnterChoosesTheFocusedGame) {
    constexpr int kSaves = 14;
    // The games carry no preview, as this test is about focus and scrolling only.
    const GameState gs = savedMatch(4, false, false, -1, -1, 60, 0, false);
    for (int i = 0; i < kSaves; ++i) {
        const auto name = fmt::format("2024-05-01 10 00 {:02}_savegame.bin", i);
        ASSERT_EQ(writeStateFile(dir.path() / name, gs), "");
    }
    const auto key = [&](const char* k) { run(nlohmann::json{{"key", k}}.dump()); };
    const auto focus = [&](const char* what) {
        // The answer has two names: "focus" is the focused object and "item" the entry inside it.
        // A value that is not a string becomes an empty one, which equals no object's name.
        const nlohmann::json f = run(R"({"focus": true})").at(what);
        return f.is_string() ? f.get<std::string>() : std::string();
    };
    const auto tabTo = [&](const std::string& name) {
        // The limit of 40 presses ends the loop when the object cannot be reached by Tab; the
        // caller's ASSERT then fails.
        for (int i = 0; i < 40 && focus("focus") != name; ++i) {
            key("tab");
        }
        return focus("focus") == name;
    };
    ASSERT_TRUE(tabTo("load_btn"));
    key("enter");
    run(R"({"frames": 15})");
    ASSERT_TRUE(exists("im_" + std::to_string(kSaves - 1)));
    ASSERT_TRUE(tabTo("lg_scroll"));
    // The whole strip is one stop for Tab, and the arrows move among the games inside it.
    EXPECT_EQ(focus("item"), "im_0");
    auto& strip = *app().world().find("lg_scroll")->getComponent<engine::ScrollRect>();
    const auto scrolled = [&] { return strip.horizontalNormalizedPosition(); };
    const auto inView = [&](const std::string& name) {
        const engine::UiRect view = strip.viewport()->screenRect();
        const engine::UiRect r =
            app().world().find(name)->getComponent<engine::RectTransform>()->screenRect();
        // The centre decides, so an entry slightly cut off at an edge still counts as in view.
        return view.contains(r.center());
    };

    key("left");
    EXPECT_EQ(focus("item"), "im_0") << "the first game stays first";
    key("right");
    EXPECT_EQ(focus("item"), "im_1");
    EXPECT_EQ(spmgr().selection_save, 0) << "walking does not choose";
    key("pagedown");
    const std::string paged = focus("item");
    // Drops the three characters of "im_", so "im_5" gives 5.
    const int at = std::stoi(paged.substr(3));
    EXPECT_GT(at, 2) << "a page is the games in view";
    EXPECT_TRUE(inView(paged));
    // From entry 1 to entry 13 is 12 steps, so four pages in all get there if a page moves at
    // least three games. Further presses must not run past the end.
    key("pagedown");
    key("pagedown");
    key("pagedown");
    EXPECT_EQ(focus("item"), "im_" + std::to_string(kSaves - 1)) << "paging stops at the last";
    EXPECT_NEAR(scrolled(), 1.0f, 1e-3f);
    // Only now does the choice follow the focus, which so far has moved alone.
    key("enter");
    EXPECT_EQ(spmgr().selection_save, kSaves - 1);
    EXPECT_EQ(
        spmgr().loaded_file,
        (dir.path() / fmt::format("2024-05-01 10 00 {:02}_savegame.bin", kSaves - 1)).string());
    // Going back must scroll too: the focused game has to be in view and the strip away from its
    // right end.
    key("pageup");
    key("left");
    EXPECT_TRUE(inView(focus("item")));
    EXPECT_LT(scrolled(), 1.0f);
    // More presses than needed are harmless, because paging stops at the first game as it does at
    // the last.
    for (int i = 0; i < 4; ++i) {
        key("pageup");
    }
    EXPECT_EQ(focus("item"), "im_0");
    EXPECT_NEAR(scrolled(), 0.0f, 1e-3f);
    key("space");
    EXPECT_EQ(spmgr().selection_save, 0) << "Space chooses as Enter does";
}

TEST_F(SavedGames, AtTheLargestTextSizeTheOpenPanelFitsTheWindowInBothShapes) {
    save(1, savedMatch(4, true, false, 3, 60, 75, 1));
    // Set through the running app, before open() replaces it: the new app gets the size from the
    // same data folder.
    engine::setUiScalePercent(app().prefs(), 150);
    for (const auto& [w, h] : {std::pair{1280, 720}, {720, 1280}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        open();
        app().input().setScreenSize(w, h);
        run(R"({"frames": 3})");
        openPanel();
        run(R"({"click": "im_0"})");
        run(R"({"frames": 3})");
        // The rectangles are read straight afterwards, so the layout is brought up to date first.
        app().ui().layout();
        const auto rectOf = [&](const char* name) {
            return app().world().find(name)->getComponent<engine::RectTransform>()->screenRect();
        };
        const engine::UiRect strip = rectOf("lg_scroll");
        for (const char* name :
             {"conditions_cap", "hint_mode", "dir_mode", "error_limitation", "time_limitation",
              "lense_im", "found_cap", "ingame_time", "del_btn", "lg_close_btn", "lg_scroll"}) {
            SCOPED_TRACE(name);
            const engine::UiRect r = rectOf(name);
            // The half pixel here and below allows for rounding in the layout.
            EXPECT_GE(r.min.x, -0.5f);
            EXPECT_GE(r.min.y, -0.5f);
            EXPECT_LE(r.max().x, w + 0.5f);
            EXPECT_LE(r.max().y, h + 0.5f);
            // y grows upwards, so an object under the strip has its top edge at or below the
            // strip's bottom edge. The strip itself is in the list for the window checks only and
            // is left out here.
            if (std::string(name) != "lg_scroll") {
                EXPECT_LE(r.max().y, strip.min.y + 0.5f) << "under the strip of games";
            }
        }
        // The panel must reach down at least as far as its delete button, or the button would
        // stick out below it.
        EXPECT_LE(rectOf("lg_panel").min.y, rectOf("del_btn").min.y);
        EXPECT_GE(rectOf("lg_panel").min.y, rectOf("load_btn").max().y - 0.5f)
            << "the panel leaves the screen's own buttons in sight";
    }
}

TEST_F(SavedGames,
       AWindowThatChangesShapeWhileThePanelSlidesOrStandsOpenTakesItWhereThatShapePutsIt) {
    constexpr int kSaves = 6; // more than either shape shows at once
    for (int day = 1; day <= kSaves; ++day) {
        save(day, savedMatch(4, true, false, 3, 60, 75, 1));
    }
    struct Case {
        int percent;
        int framesBeforeResize; // of the slide's, which takes about 10
    };
    const auto rectOf = [&](const std::string& name) {
        // Every reading lays out first, so no rectangle dates from before a resize.
        app().ui().layout();
        return app().world().find(name)->getComponent<engine::RectTransform>()->screenRect();
    };
    const std::pair<int, int> kWide{1280, 720}, kTall{720, 1280};
    // 15 frames let the slide end before the window changes, while 4 catch it on the way. The
    // larger text is tried in both situations.
    for (const Case c : {Case{100, 15}, Case{150, 15}, Case{150, 4}}) {
        engine::setUiScalePercent(app().prefs(), c.percent);
        for (const auto& [from, to] : {std::pair{kWide, kTall}, {kTall, kWide}}) {
            SCOPED_TRACE(testing::Message() << c.percent << " % after " << c.framesBeforeResize
                                            << " frames, " << from.first << "x" << from.second);
            // Where the panel and its strip stand when the panel opens in the new shape.
            open();
            app().input().setScreenSize(to.first, to.second);
            run(R"({"frames": 3})");
            openPanel();
            const engine::UiRect panel = rectOf("lg_panel");
            const engine::UiRect strip = rectOf("lg_scroll");

            // A fresh app, so that nothing of the reference run, such as an open panel, carries
            // over into the measured one.
            open();
            app().input().setScreenSize(from.first, from.second);
            run(R"({"frames": 3})");
            // The click is sent alone, not through openPanel(), whose 15 frames would end the
            // slide before the resize.
            run(R"({"click": "load_btn"})");
            // Doubled braces stand for single ones in the format string: with 4 the line is
            // {"frames": 4}.
            run(fmt::format(R"({{"frames": {}}})", c.framesBeforeResize));
            app().input().setScreenSize(to.first, to.second);
            // Enough frames for a slide that was interrupted to reach its end in the new shape.
            run(R"({"frames": 15})");
            for (const auto& [name, expected] :
                 {std::pair{"lg_panel", panel}, {"lg_scroll", strip}}) {
                const engine::UiRect r = rectOf(name);
                EXPECT_NEAR(r.min.x, expected.min.x, 0.5f) << name;
                EXPECT_NEAR(r.min.y, expected.min.y, 0.5f) << name;
                EXPECT_NEAR(r.size.x, expected.size.x, 0.5f) << name;
                EXPECT_NEAR(r.size.y, expected.size.y, 0.5f) << name;
                EXPECT_GE(r.min.x, -0.5f) << name;
                EXPECT_GE(r.min.y, -0.5f) << name;
                EXPECT_LE(r.max().x, to.first + 0.5f) << name;
                EXPECT_LE(r.max().y, to.second + 0.5f) << name;
            }
            // The strip still reaches its last game, which scrolling can bring into view.
            EXPECT_NEAR(rectOf("Content").max().x,
                        rectOf("im_" + std::to_string(kSaves - 1)).max().x, 0.5f);

            run(R"({"click": "lg_close_btn"})");
            run(R"({"frames": 15})");
            // The closed panel waits to the right of the window, so its left edge must lie past
            // the new width and not the old one.
            EXPECT_GE(rectOf("lg_panel").min.x, to.first - 0.5f) << "closed, out of sight";
        }
    }
}
