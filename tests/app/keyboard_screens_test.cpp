// The screens by keyboard alone, through the driver's key commands: Tab walks the controls in
// reading order, Enter and Space press, the arrows change a slider; a dialog keeps the focus
// and gives it back when it closes; the menu die turns by the arrows and opens by Enter.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_system.h"
#include "game_app.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using nlohmann::json;

namespace {

class KeyboardScreens : public ::testing::Test {
protected:
    testing_support::GameApp game;

    void SetUp() override {
        game.run(R"({"load": "Scenes/menu"})");
        game.run(R"({"frames": 3})");
    }
    void open(const std::string& screen) {
        game.run(json{{"load", screen}}.dump());
        game.run(R"({"frames": 5})");
    }
    void key(const std::string& name) { game.run(json{{"key", name}}.dump()); }
    std::string focus() {
        const json f = game.run(R"({"focus": true})").at("focus");
        return f.is_string() ? f.get<std::string>() : "";
    }
    /// Presses Tab until `name` has the focus; false when a whole round did not reach it.
    bool tabTo(const std::string& name) {
        for (int i = 0; i < 40 && focus() != name; ++i) {
            key("tab");
        }
        return focus() == name;
    }
    double value(const std::string& name) { return game.dump(name).at("value").get<double>(); }
    bool active(const std::string& name) {
        engine::GameObject* o = game.find(name);
        return o != nullptr && o->activeInHierarchy();
    }
};

TEST_F(KeyboardScreens, SetupScreenStartsAMatchByTabEnterAndArrows) {
    open("Scenes/spmenu");
    key("tab");
    EXPECT_EQ(focus(), "fsize") << "reading order starts at the top";
    const double size = value("fsize");
    key("right");
    key("right");
    EXPECT_EQ(value("fsize"), size + 2);
    ASSERT_TRUE(tabTo("hint_tgl"));
    const bool hints = game.dump("hint_tgl").at("isOn").get<bool>();
    key("space");
    EXPECT_NE(game.dump("hint_tgl").at("isOn").get<bool>(), hints);
    ASSERT_TRUE(tabTo("name_fld"));
    EXPECT_TRUE(game.app().ui().focused() != nullptr) << "a focused field takes typing";
    key("shift+tab");
    EXPECT_EQ(game.app().ui().focused(), nullptr) << "leaving the field ends its edit";
    ASSERT_TRUE(tabTo("start_btn"));
    key("enter");
    ASSERT_TRUE(game.runUntil(
        [&] {
            lexidice::Cmgr* c = game.cmgr();
            return c != nullptr && c->loaded;
        },
        60.0));
    EXPECT_EQ(game.cmgr()->gs.sz, static_cast<int>(size) + 2);
}

TEST_F(KeyboardScreens, RecordsFilterOpensChoosesAndClosesByKeys) {
    open("Scenes/achievements");
    ASSERT_TRUE(tabTo("panel0_btn"));
    key("enter");
    ASSERT_TRUE(active("QB"));
    key("tab");
    // The dialog took the focus in, and Tab keeps to its controls.
    engine::GameObject* qb = game.find("QB");
    for (engine::GameObject* stop : game.app().ui().keyFocus().stops()) {
        EXPECT_TRUE(engine::isWithin(*stop, *qb)) << stop->name() << " lies outside the dialog";
    }
    ASSERT_TRUE(tabTo("qbmultiplayer_btn"));
    const bool multi = active("MPSEL");
    key("enter");
    EXPECT_NE(active("MPSEL"), multi) << "the choice is pressed";
    ASSERT_TRUE(tabTo("qbok_btn"));
    key("space");
    game.run(R"({"frames": 2})");
    EXPECT_FALSE(active("QB"));
    EXPECT_EQ(focus(), "panel0_btn") << "the focus comes back where the dialog took it";
}

TEST_F(KeyboardScreens, SettingsSliderMovesByTheArrows) {
    open("Scenes/settings");
    ASSERT_TRUE(tabTo("asl"));
    const double level = value("asl");
    key("left");
    EXPECT_NEAR(value("asl"), level - 0.1, 1e-4);
    key("right");
    key("right");
    EXPECT_NEAR(value("asl"), level + 0.1, 1e-4);
    ASSERT_TRUE(tabTo("to_menu"));
    key("enter");
    game.run(R"({"wait_for": "menucube", "timeout": 1})");
}

TEST_F(KeyboardScreens, MenuDieTurnsByTheArrowsAndEnterOpensItsFace) {
    const std::map<std::string, std::string> screens = {
        {"ABOUT", "Scenes/about"},       {"SINGLEPLAYER", "Scenes/spmenu"},
        {"HELP", "Scenes/help"},         {"ACHIEVEMENTS", "Scenes/achievements"},
        {"SETTINGS", "Scenes/settings"}, {"MULTIPLAYER", "Scenes/mpmenu"}};
    // A focused button has no use for an arrow: the focus goes and the die turns.
    ASSERT_TRUE(tabTo("gdpr_btn"));
    const std::string before = game.text("subtittle");
    key("right");
    EXPECT_EQ(focus(), "");
    game.run(R"({"frames": 40})");
    const std::string after = game.text("subtittle");
    EXPECT_NE(after, before);
    key("up");
    game.run(R"({"frames": 40})");
    const std::string shown = game.text("subtittle");
    EXPECT_NE(shown, after);
    ASSERT_TRUE(screens.contains(shown)) << shown;
    key("enter");
    game.run(R"({"frames": 2})");
    EXPECT_EQ(game.app().screens().current(), screens.at(shown));
}

} // namespace
