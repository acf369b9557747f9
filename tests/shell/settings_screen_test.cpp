/*
 * Drives the settings screen in a headless game and checks that its controls show the right
 * values, store a choice only once the player makes one, and find it again in a later run.
 * Commands go in as JSON through run(); results come back from dump(), the preferences and the
 * services. The fixture's tests reach the screen by way of the menu, while the two plain tests
 * build their own game to vary the renderer or to leave the menu out. A later run is simply
 * another Game on the same temporary folder.
 */
#include "engine/scene/audio_source.h"
#include "engine/services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "persistent/colour_palette.h"
#include "shell_fixture.h"

#include <fmt/format.h>

using shell_testing::Game;

namespace {

class SettingsScreen : public ::testing::Test {
protected:
    // Declared before the game, so the folder exists when the game opens on it and is removed only
    // after the game is gone.
    testing_support::TempDir dir;
    Game game{dir.path()};

    void SetUp() override {
        // Passing through the menu gives the game its settings object, which the volume checks
        // need. The last test opens the settings screen directly and goes without it.
        game.run(R"({"load": "Scenes/menu"})");
        game.run(R"({"frames": 3})");
        game.run(R"({"load": "Scenes/settings"})");
        game.run(R"({"frames": 2})");
    }
};

TEST_F(SettingsScreen, OpeningShowsTheDefaultsAndStoresNothing) {
    EXPECT_DOUBLE_EQ(game.dump("asl")["value"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(game.dump("fsl")["value"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(game.dump("qsl")["value"].get<double>(), 5.0);
    EXPECT_EQ(game.dump("dyn_am_val")["text"], "25%");
    EXPECT_EQ(game.dump("dyn_am_im")["sprite"], "Sprites/dynamic:2");
    EXPECT_EQ(game.dump("dyn_fx_val")["text"], "50%");
    EXPECT_EQ(game.dump("dyn_fx_im")["sprite"], "Sprites/dynamic:3");
    // The slider's value is an index into qualityNames(), so 5.0 pairs with entry 5.
    EXPECT_EQ(game.dump("quality_val")["text"], game.app().services().qualityNames()[5]);
    for (const char* key : {"ambient_sound_level", "fx_sound_level", "gquality"}) {
        EXPECT_FALSE(game.app().prefs().hasKey(key)) << key;
    }
}

TEST_F(SettingsScreen, MovingTheSlidersStoresTheLevels) {
    lexidice::Settings* st = game.settings();
    ASSERT_NE(st, nullptr);
    game.run(R"({"slider": ["asl", 0.999]})");
    game.run(R"({"slider": ["fsl", 0]})");
    EXPECT_FLOAT_EQ(game.app().prefs().getFloat("ambient_sound_level"), 0.999f);
    EXPECT_FLOAT_EQ(st->as_amb->volume(), 0.999f);
    // 0.999 is 99.9 percent; the label drops the fraction, where rounding would show 100%.
    EXPECT_EQ(game.dump("dyn_am_val")["text"], "99%");
    EXPECT_EQ(game.dump("dyn_am_im")["sprite"], "Sprites/dynamic:4");
    // The fallback of 1 differs from the expected 0, so a level that was never stored fails here
    // instead of passing as silence.
    EXPECT_FLOAT_EQ(game.app().prefs().getFloat("fx_sound_level", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(st->as_fx->volume(), 0.0f);
    EXPECT_EQ(game.dump("dyn_fx_im")["sprite"], "Sprites/dynamic:0");

    game.run(R"({"slider": ["qsl", 2]})");
    EXPECT_EQ(game.app().prefs().getInt("gquality"), 2);
    EXPECT_EQ(game.dump("quality_val")["text"], game.app().services().qualityNames()[2]);
    EXPECT_EQ(game.app().services().qualityLevel(), 5) << "the level takes effect at the menu";
    game.run(R"({"click": "to_menu"})");
    game.run(R"({"wait_for": "menucube", "timeout": 1})");
    game.run(R"({"frames": 1})");
    EXPECT_EQ(game.app().services().qualityLevel(), 2);
}

TEST(QualityOnStart, TheAutomaticLevelStandsUntilThePlayerChooses) {
    struct Case {
        const char* renderer;
        int stored; // -1: the player never chose
        int level;
    };
    // Without a stored level the software renderer gets 2 and the graphics card 5. The stored
    // levels differ from those, so ignoring them would fail, and the stored 0 checks that zero
    // counts as a choice.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", -1, 2},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 5, 5},
        {"AMD Radeon RX 6600 (radeonsi, navi23)", -1, 5},
        {"AMD Radeon RX 6600 (radeonsi, navi23)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renderer << " stored " << c.stored);
        testing_support::TempDir dir;
        Game game(dir.path());
        // The renderer and the stored level have to be in place before the menu loads, because
        // that is where the level is applied.
        game.app().services().setRenderer(c.renderer);
        if (c.stored >= 0) {
            game.app().prefs().setInt("gquality", c.stored);
        }
        game.run(R"({"load": "Scenes/menu"})");
        game.run(R"({"frames": 3})");
        EXPECT_EQ(game.app().services().qualityLevel(), c.level);
        const std::string name = game.app().services().qualityNames()[static_cast<size_t>(c.level)];
        EXPECT_TRUE(game.app().log().contains(
            fmt::format("Renderer '{}': graphics quality {} ({}, {})", c.renderer, c.level, name,
                        c.stored >= 0 ? "chosen in Settings" : "automatic")));
        game.run(R"({"load": "Scenes/settings"})");
        game.run(R"({"frames": 2})");
        EXPECT_DOUBLE_EQ(game.dump("qsl")["value"].get<double>(), c.level);
        EXPECT_EQ(game.dump("quality_val")["text"], name);
        EXPECT_EQ(game.app().prefs().hasKey("gquality"), c.stored >= 0)
            << "the automatic level is never stored";
    }
}

TEST_F(SettingsScreen, TheColourBlindPaletteIsOffByDefaultAndItsChoiceOutlivesTheRun) {
    EXPECT_FALSE(game.dump("cb_toggle")["isOn"].get<bool>());
    EXPECT_FALSE(game.app().prefs().hasKey("colour_blind_palette")) << "opening stores nothing";
    game.run(R"({"click": "cb_toggle"})");
    EXPECT_TRUE(game.dump("cb_toggle")["isOn"].get<bool>());
    EXPECT_TRUE(lexidice::colourBlindPalette(game.app().prefs()));
    {
        // A later run on the same folder finds the choice in the preferences file.
        Game later{dir.path()};
        // The first game is still running, so its choice must already be in the file and not wait
        // for shutdown. The menu is skipped too: the toggle works without the settings object.
        later.run(R"({"load": "Scenes/settings"})");
        later.run(R"({"frames": 2})");
        EXPECT_TRUE(later.dump("cb_toggle")["isOn"].get<bool>());
        later.run(R"({"click": "cb_toggle"})");
    }
    // The block has closed the later game, whose click turned the palette off again; finding the
    // first game's choice here would fail.
    Game third{dir.path()};
    EXPECT_FALSE(lexidice::colourBlindPalette(third.app().prefs()));
}

TEST_F(SettingsScreen, TheTextSizeStartsAt100AndItsChoiceOutlivesTheRun) {
    // The slider holds a step, not a percentage: 0 is 100%, 1 is 125% and 2 is 150%.
    EXPECT_DOUBLE_EQ(game.dump("uisl")["value"].get<double>(), 0.0);
    EXPECT_EQ(game.dump("ui_scale_val")["text"], "100%");
    EXPECT_FALSE(game.app().prefs().hasKey(engine::kUiScaleKey)) << "opening stores nothing";
    const auto height = [&](const char* name) {
        game.app().ui().layout();
        return game.find(name)->getComponent<engine::RectTransform>()->screenRect().size.y;
    };
    const float slider = height("uisl");
    const float label = height("uisl_label");
    game.run(R"({"slider": ["uisl", 2]})");
    EXPECT_EQ(game.dump("ui_scale_val")["text"], "150%");
    EXPECT_EQ(engine::uiScalePercent(game.app().prefs()), 150);
    // The screen's own controls and texts follow at once.
    game.run(R"({"frames": 1})");
    // The tolerance is one percent of the old height: a slider 40 high must now measure 60, give
    // or take 0.4.
    EXPECT_NEAR(height("uisl"), 1.5f * slider, 0.01f * slider);
    EXPECT_NEAR(height("uisl_label"), 1.5f * label, 0.01f * label);
    {
        Game later{dir.path()};
        later.run(R"({"load": "Scenes/settings"})");
        later.run(R"({"frames": 2})");
        EXPECT_DOUBLE_EQ(later.dump("uisl")["value"].get<double>(), 2.0);
        EXPECT_EQ(later.dump("ui_scale_val")["text"], "150%");
        later.run(R"({"slider": ["uisl", 1]})");
    }
    Game third{dir.path()};
    EXPECT_EQ(engine::uiScalePercent(third.app().prefs()), 125);
}

TEST(SettingsScreenAlone, WithoutTheSettingsObjectTheScreenStillOpens) {
    testing_support::TempDir dir;
    Game game(dir.path());
    game.run(R"({"load": "Scenes/settings"})");
    game.run(R"({"frames": 2})");
    // run() still expects the command to succeed, so the slider has to move without a settings
    // object; the level is just not stored.
    game.run(R"({"slider": ["asl", 0.8]})");
    EXPECT_FALSE(game.app().prefs().hasKey("ambient_sound_level"));
}

} // namespace
