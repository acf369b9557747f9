// The menu die through the driver: the caption after each snap, a tap opening the front
// face's screen, and the settings object made once.
#include "engine/scene/audio_source.h"
#include "engine/scene/camera.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "shell_fixture.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using shell_testing::Game;

namespace {

// The order of the members matters: the game is built from the folder's path, and being declared
// last it is destroyed first, while the folder still exists.
class MenuFlow : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    Game game{dir.path()};

    void SetUp() override {
        game.run(R"({"load": "Scenes/menu"})");
        game.run(R"({"frames": 3})");
    }
    std::string caption() { return game.dump("subtittle")["text"]; }
    // Runs a full second after the gesture, so that callers read the caption and scales once the
    // die has come to rest.
    void swipe(const char* way) {
        game.run(std::string(R"({"swipe": ["menucube", ")") + way + R"("]})");
        game.run(R"({"seconds": 1})");
    }
    // Counts by name instead of using find, which would not reveal a second object.
    int settingsObjects() {
        int n = 0;
        for (engine::GameObject* o : game.app().world().all()) {
            n += o->name() == "settings" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MenuFlow, SwipesNameTheFrontFaceAndATapOpensItsScreen) {
    EXPECT_EQ(caption(), "SINGLEPLAYER");
    // The steps come in pairs, a swipe and its opposite, so each pair starts and ends on
    // SINGLEPLAYER. The last one leaves that face in front for the tap below.
    const char* const steps[][2] = {
        {"left", "MULTIPLAYER"},  {"right", "SINGLEPLAYER"}, {"up", "HELP"},
        {"down", "SINGLEPLAYER"}, {"right", "SETTINGS"},     {"left", "SINGLEPLAYER"},
    };
    for (const auto& [way, name] : steps) {
        swipe(way);
        EXPECT_EQ(caption(), name) << "after a swipe " << way;
        EXPECT_EQ(game.dump("subtittle")["scale"][0], 1.0) << "the caption grows back whole";
        EXPECT_EQ(game.dump("menucube")["scale"][0], 1.0);
    }
    game.run(R"({"tap": "menucube"})");
    game.run(R"({"frames": 3})");
    EXPECT_EQ(game.app().screens().current(), "Scenes/spmenu");
}

TEST_F(MenuFlow, FirstStartMakesOneSettingsObjectAndLaterVisitsReuseIt) {
    ASSERT_EQ(settingsObjects(), 1);
    // Kept to compare with the object found after the next visit: the same address means it was
    // reused and not made again.
    lexidice::Settings* st = game.settings();
    ASSERT_NE(st, nullptr);
    ASSERT_NE(st->as_amb, nullptr);
    ASSERT_NE(st->as_fx, nullptr);
    EXPECT_FLOAT_EQ(st->as_amb->volume(), 0.25f);
    EXPECT_FLOAT_EQ(st->as_fx->volume(), 0.5f);
    EXPECT_EQ(st->as_amb->clip(), "Audio/menuc");
    EXPECT_TRUE(st->as_amb->loop());
    EXPECT_TRUE(st->as_amb->isPlaying());

    // A swipe to the right brings SETTINGS to the front, so the tap opens that screen, recognised
    // by its asl control.
    swipe("right");
    game.run(R"({"tap": "menucube"})");
    game.run(R"({"wait_for": "asl", "timeout": 1})");
    game.run(R"({"frames": 2})");
    // The music is stopped by hand; otherwise the check at the end would pass on playback that had
    // simply carried on.
    st->as_amb->stop();
    game.run(R"({"click": "to_menu"})");
    game.run(R"({"wait_for": "menucube", "timeout": 1})");
    game.run(R"({"frames": 2})");
    EXPECT_EQ(settingsObjects(), 1);
    EXPECT_EQ(game.settings(), st);
    EXPECT_TRUE(st->as_amb->isPlaying()) << "the menu restarts its music";
    EXPECT_FALSE(game.app().banner().visible);
}

TEST_F(MenuFlow, IdleHaloPulsesButHoldsWhileTheDieTurns) {
    const auto haloRange = [this] {
        return game.dump("menucube/halo")["light"]["range"].get<double>();
    };
    const double before = haloRange();
    game.run(R"({"frames": 10})");
    EXPECT_NE(haloRange(), before);
    game.run(R"({"pointer": [640, 360, true]})");
    // The press gets a few frames to take hold before the reference value is read. From then on
    // the range must stay exactly equal.
    game.run(R"({"frames": 3})");
    const double held = haloRange();
    game.run(R"({"frames": 10})");
    EXPECT_EQ(haloRange(), held);
    game.run(R"({"pointer": [640, 360, false]})");
}

// The expected angle is the drag times the rate: 20 px are two units, and two times 7° is 14°. At
// the letter dice's 6° it would be 12° and the comparison would fail.
TEST_F(MenuFlow, AHeldDragTurnsTheDieSevenDegreesPerPointerUnitAndALongPressSnapsBack) {
    // The letter dice turn 6° per unit: the menu die's own rate must survive sharing the
    // gesture with them. 20 px is two pointer units.
    struct Case {
        const char* what;
        float up; // where the press lands, world units above the die's centre
        glm::vec2 move;
        // The axis is fixed in the world, not to the die, and the sign of the angle carries the
        // direction: a drag towards positive x turns by -14° about y.
        glm::vec3 axis;
        float degrees;
    };
    const Case cases[] = {
        {"horizontal", 0.0f, {20, 0}, {0, 1, 0}, -14.0f},
        {"vertical", 1.0f, {0, 20}, {1, 0, 0}, 14.0f},
    };
    engine::Transform& die = game.app().world().find("menucube")->transform();
    const auto pointer = [this](const glm::vec2& p, bool held) {
        game.app().input().setPointer(p, held);
        game.run(R"({"frames": 1})");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::quat before = die.rotation();
        const glm::vec3 at = engine::Camera::main(game.app())
                                 ->worldToScreenPoint(die.position() + glm::vec3(0, c.up, 0));
        const glm::vec2 p{at.x, at.y};
        // The pointer first moves there unheld, so the press starts at this point and the jump
        // from its former place is not part of the drag.
        pointer(p, false);
        pointer(p, true);
        // The drag arrives in four moves of 5 px, one per frame, and the angle must add up to the
        // same total.
        for (int i = 1; i <= 4; ++i) {
            pointer(p + c.move * (static_cast<float>(i) / 4.0f), true);
        }
        // The turn stands on the left of the product, which applies it about the world's axis
        // after the old rotation.
        const glm::quat turned = glm::angleAxis(glm::radians(c.degrees), c.axis) * before;
        // A quaternion and its negative are the same rotation, so the dot product's absolute value
        // is compared with 1.
        EXPECT_LT(std::abs(std::abs(glm::dot(die.rotation(), turned)) - 1.0f), 1e-4f);
        game.run(R"({"frames": 80})");
        pointer(p + c.move, false); // after 1.4 s: no spin, the nearest quarter turn
        // 14° is closer to no turn than to a quarter turn, so the die goes back to where the drag
        // began.
        EXPECT_LT(std::abs(std::abs(glm::dot(die.rotation(), before)) - 1.0f), 1e-4f);
        EXPECT_EQ(caption(), "SINGLEPLAYER");
    }
}

TEST_F(MenuFlow, ALobbyManagerLeftOverIsRemoved) {
    // Marked to survive screen changes, like a lobby left behind by an earlier visit, so only an
    // explicit removal gets rid of it.
    game.app().world().dontDestroyOnLoad(game.app().world().create("LobbyManager"));
    game.run(R"({"frames": 2})");
    EXPECT_EQ(game.app().world().find("LobbyManager"), nullptr);
}

TEST(MenuQuality, TheMenuAppliesTheStoredQualityLevel) {
    testing_support::TempDir dir;
    Game game(dir.path());
    // Stored before the menu loads, since it is the menu's start that has to pick it up.
    game.app().prefs().setInt("gquality", 2);
    game.run(R"({"load": "Scenes/menu"})");
    game.run(R"({"frames": 2})");
    EXPECT_EQ(game.app().services().qualityLevel(), 2);
}

} // namespace
