// Turning dice with the pointer: hit bands, tap versus spin versus snap, the freeze rules,
// the small map's scroll, and the headless driver's swipe and tap commands on the test field.
#include "cube_fixture.h"
#include "engine/scene/null_audio_backend.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "persistent/settings.h"
#include "persistent/settings_object.h"

#include <algorithm>
#include <cmath>

namespace cube_test {
namespace {

constexpr float kFrontFace = -1.2f; // the die's front face, relative to its centre

class Gesture : public CubeScreen {
protected:
    /// The screen point of the front face, `up` world units above the die's centre.
    glm::vec2 onFront(int x, int y, float up) {
        return screenPoint(die(x, y).transform().position() + glm::vec3(0, up, kFrontFace));
    }
    bool atQuarterTurn(int x, int y) {
        const glm::vec3 e = die(x, y).transform().eulerAngles();
        for (int i = 0; i < 3; ++i) {
            const float r = std::remainder(e[i], 90.0f);
            if (std::abs(r) > 1e-3f) {
                return false;
            }
        }
        return true;
    }
    int clicks() {
        const auto plays = app.services().nullAudio()->plays();
        return static_cast<int>(std::count_if(
            plays.begin(), plays.end(), [](const auto& p) { return p.clip == "Audio/05_click"; }));
    }
};

TEST_F(Gesture, HitBandChoosesTheAxis) {
    struct Band {
        float up;
        bool vertical;
    };
    for (const Band b :
         {Band{1.0f, true}, Band{0.2f, false}, Band{-0.45f, false}, Band{-1.0f, true}}) {
        SCOPED_TRACE(b.up);
        const glm::vec2 p = onFront(1, 1, b.up);
        hover(p);
        app.input().setPointer(p, true);
        frames(3);
        ASSERT_TRUE(mcr->isRot);
        EXPECT_NEAR(mcr->y - die(1, 1).transform().position().y, b.up, 1e-3f);
        EXPECT_EQ(mcr->isHor, !b.vertical);
        app.input().setPointer(p, false);
        settle();
        mcr->wDeselect();
    }
}

TEST_F(Gesture, ShortSlowPressIsATapThatRestoresThePose) {
    engine::GameObject& d = die(2, 0);
    const glm::quat pose = d.transform().localRotation();
    const glm::quat top = lexidice::dieFace(d, 1)->localRotation();
    const glm::vec2 p = centreOf(2, 0);
    drag(p, p + glm::vec2(40, 0), 12); // 0.2 s, 200 px/s
    EXPECT_FALSE(mcr->isRot);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(d.transform().localRotation(), pose);
    EXPECT_EQ(lexidice::dieFace(d, 1)->localRotation(), top);
    EXPECT_EQ(mcr->pos_x, (std::vector<std::int16_t>{2}));
    EXPECT_EQ(cmgr->word, "X");
    frames(1);
    EXPECT_EQ(d.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(Gesture, FastSwipeSpinsThenSnaps) {
    const glm::vec2 p = centreOf(1, 2);
    drag(p, p + glm::vec2(100, 0), 12); // 0.2 s, 500 px/s: spins for 0.5 s
    EXPECT_TRUE(mcr->isRot);
    frames(20);
    EXPECT_TRUE(mcr->isRot);
    EXPECT_FALSE(atQuarterTurn(1, 2));
    frames(20);
    EXPECT_FALSE(mcr->isRot);
    EXPECT_TRUE(atQuarterTurn(1, 2));
    EXPECT_EQ(clicks(), 0);
    // About 60° under the finger and 160° of spin: a half turn, the back face comes round.
    EXPECT_EQ(rolesOf(1, 2).fface, 4);
    EXPECT_EQ(mcr->dir, glm::vec2(1, 0));
}

TEST_F(Gesture, LongPressSnapsAtOnceToTheNearestQuarterTurn) {
    const glm::vec2 p = centreOf(3, 2);
    drag(p, p + glm::vec2(100, 0), 12, 78); // released after 1.5 s
    EXPECT_FALSE(mcr->isRot);
    EXPECT_TRUE(atQuarterTurn(3, 2));
    EXPECT_EQ(rolesOf(3, 2).fface, 5); // a quarter turn right: the left face in front
    EXPECT_TRUE(mcr->pos_x.empty());
}

TEST_F(Gesture, AHeldDragTurnsTheDieSixDegreesPerPointerUnitAndALongPressSnapsBack) {
    // The menu die turns 7° per unit: a letter die's own rate must survive sharing the gesture
    // with it. 30 px is three pointer units.
    struct Case {
        const char* what;
        float up;
        glm::vec2 move;
        glm::vec3 axis;
        float degrees;
    };
    const Case cases[] = {
        {"horizontal", 0.0f, {30, 0}, {0, 1, 0}, -18.0f},
        {"vertical", 1.0f, {0, 30}, {1, 0, 0}, 18.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Transform& body = die(2, 1).transform();
        const glm::quat before = body.rotation();
        const glm::vec2 p = onFront(2, 1, c.up);
        hover(p);
        app.input().setPointer(p, true);
        frames(1);
        for (int i = 1; i <= 6; ++i) {
            app.input().setPointer(p + c.move * (static_cast<float>(i) / 6.0f), true);
            frames(1);
        }
        const glm::quat turned = glm::angleAxis(glm::radians(c.degrees), c.axis) * before;
        EXPECT_TRUE(sameRotation(body.rotation(), turned));
        frames(80);
        app.input().setPointer(p + c.move, false); // after 1.45 s: no spin
        frames(1);
        EXPECT_FALSE(mcr->isRot);
        EXPECT_TRUE(sameRotation(body.rotation(), before));
        EXPECT_TRUE(mcr->pos_x.empty());
    }
}

TEST_F(Gesture, ZoomDuringAGestureEndsItWithoutSnapAndFreezesTheCube) {
    const glm::vec2 p = centreOf(0, 1);
    hover(p);
    app.input().setPointer(p, true);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        app.input().setPointer(p + glm::vec2(6.0f * static_cast<float>(i), 0), true);
        frames(1);
    }
    mcr->isMove = true; // a modal panel opens while the finger is down
    frames(2);
    app.input().setPointer(p + glm::vec2(36, 0), false);
    frames(30);
    EXPECT_TRUE(mcr->isRot);
    EXPECT_FALSE(atQuarterTurn(0, 1));

    // The zoom's end releases the cube; the next press turns dice again.
    mcr->isMove = false;
    mcr->isRot = false;
    frames(2);
    EXPECT_EQ(die(0, 1).transform().localScale(), glm::vec3(1.0f));
    tap(2, 2);
    EXPECT_EQ(cmgr->word, "R");
}

TEST_F(Gesture, PressesAreRefusedWhileFrozenOrOffTheDice) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<glm::vec2()> at;
    };
    const Case cases[] = {
        {"zooming", [&] { mcr->isMove = true; }, [&] { return centreOf(1, 1); }},
        {"modal panel", [&] { cmgr->isModal = true; }, [&] { return centreOf(1, 1); }},
        {"frozen", [&] { mcr->isRot = true; }, [&] { return centreOf(1, 1); }},
        {"the frame", [] {},
         [&] {
             return screenPoint({0, -8, -0.5f});
         }},
        {"empty space", [] {},
         [&] {
             return screenPoint({12, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        const glm::quat before = die(1, 1).transform().rotation();
        drag(c.at(), c.at() + glm::vec2(0, 120), 30);
        EXPECT_TRUE(sameRotation(die(1, 1).transform().rotation(), before));
        EXPECT_TRUE(mcr->pos_x.empty());
        mcr->isMove = false;
        cmgr->isModal = false;
        mcr->isRot = false;
    }
}

TEST_F(Gesture, APressOnAControlOverADieIsTheControls) {
    engine::GameObject& hud = app.world().create("hud");
    hud.addComponent<engine::RectTransform>();
    hud.addComponent<engine::Canvas>();
    engine::GameObject& button = app.world().create("over_die", &hud.transform());
    auto& rect = button.addComponent<engine::RectTransform>();
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>();
    frames(2);
    const glm::quat before = die(1, 1).transform().rotation();
    drag(onFront(1, 1, 1.0f), onFront(1, 1, 1.0f) + glm::vec2(0, 120), 30);
    EXPECT_TRUE(sameRotation(die(1, 1).transform().rotation(), before));
    // Without the control the same drag turns the die.
    app.world().destroy(hud);
    frames(2);
    drag(onFront(1, 1, 1.0f), onFront(1, 1, 1.0f) + glm::vec2(0, 120), 30);
    frames(60);
    EXPECT_FALSE(sameRotation(die(1, 1).transform().rotation(), before));
}

TEST_F(Gesture, HoldingTheSmallMapsUpperLeftCornerScrollsRightAndDownFaster) {
    engine::Transform& field = app.world().find("Field")->transform();
    const glm::vec3 home = field.position();
    const glm::vec2 corner{mcr->rl.x + 5, mcr->ru.y + mcr->ru.h - 5};
    hover(corner);
    app.input().setPointer(corner, true);
    frames(30); // 0.5 s: 25 fixed steps
    const glm::vec3 first = field.position() - home;
    EXPECT_GT(first.x, 0.0f);
    EXPECT_LT(first.y, 0.0f);
    EXPECT_FLOAT_EQ(first.x, -first.y);
    frames(30);
    const glm::vec3 second = field.position() - home - first;
    EXPECT_GT(second.x, 2.5f * first.x); // the step grows with the holding time
    EXPECT_GT(mcr->scroll_time, 0.9f);

    app.input().setPointer(corner, false);
    frames(2);
    EXPECT_EQ(mcr->scroll_time, 0.0f);
    EXPECT_TRUE(mcr->pos_x.empty()); // the map is not a die
}

TEST_F(Gesture, DriverSwipesTurnAQuarterTurnInTheSwipesDirection) {
    struct Case {
        const char* die;
        int x, y;
        const char* way;
        int front;
        int axisA, axisB; // the letters that keep their world orientation
    };
    const Case cases[] = {
        {"c0_0", 0, 0, "right", 5, 1, 3}, // the left face comes to the front
        {"c0_1", 1, 0, "left", 6, 1, 3},
        {"c1_0", 0, 1, "up", 3, 5, 6}, // the bottom face comes to the front
        {"c1_1", 1, 1, "down", 1, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        engine::GameObject& die0 = die(c.x, c.y);
        const glm::quat a = lexidice::dieFace(die0, c.axisA)->rotation();
        const glm::quat b = lexidice::dieFace(die0, c.axisB)->rotation();
        game.run(std::string(R"({"swipe": [")") + c.die + R"(", ")" + c.way + R"("]})");
        settle();
        EXPECT_TRUE(atQuarterTurn(c.x, c.y));
        EXPECT_EQ(rolesOf(c.x, c.y).fface, c.front);
        EXPECT_EQ(front(c.x, c.y), letterAt(c.x, c.y, c.front));
        EXPECT_TRUE(
            sameRotation(lexidice::dieFace(die0, c.front)->rotation(), glm::quat(1, 0, 0, 0)));
        EXPECT_TRUE(sameRotation(lexidice::dieFace(die0, c.axisA)->rotation(), a));
        EXPECT_TRUE(sameRotation(lexidice::dieFace(die0, c.axisB)->rotation(), b));
    }
    // A vertical press gave the back letter its half turn; a horizontal one left it alone.
    EXPECT_TRUE((*cmgr->gs.isBack)(1, 0));
    EXPECT_FALSE((*cmgr->gs.isBack)(0, 0));
}

TEST_F(Gesture, DriverTapsSelectThreeDiceOfARow) {
    for (const char* name : {"c2_0", "c2_1", "c2_2"}) {
        game.tap(name);
    }
    EXPECT_EQ(cmgr->word, "WOR");
    EXPECT_EQ(mcr->curlet, 3);
    game.run(R"({"frames": 2})");
    EXPECT_TRUE(cmgr->isQueue);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(light(x, 2).color, mcr->selection_color);
        EXPECT_EQ(light(x, 2).intensity, 5.0f);
    }
    EXPECT_EQ(light(3, 2).color, mcr->next_cubes);
}

TEST_F(Gesture, TurningTheLastDieOfAFoundWordIntoPlaceLightsIt) {
    lexidice::Path p(3);
    for (int x = 0; x < 3; ++x) {
        p.Add(x, 0);
    }
    p.word = "LEX";
    p.isSeen = true;
    cmgr->gs.lst.push_back(p);
    mcr->RandRot(2, 0, 5);
    mcr->LightItUp();
    EXPECT_EQ(light(0, 0).intensity, 0.0f);

    game.run(R"({"swipe": ["c0_2", "left"]})");
    settle();
    EXPECT_EQ(front(2, 0), 'X');
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(light(x, 0).color, mcr->found_color);
        EXPECT_EQ(light(x, 0).intensity, 5.0f);
    }
}

TEST_F(Gesture, TheTapClickPlaysAtThePlayersEffectsLevel) {
    const auto lastClickVolume = [this] {
        const auto plays = app.services().nullAudio()->plays();
        const auto it = std::find_if(plays.rbegin(), plays.rend(),
                                     [](const auto& p) { return p.clip == "Audio/05_click"; });
        return it == plays.rend() ? -1.0f : it->volume;
    };
    // Without the settings object: the stored level.
    app.prefs().setFloat(lexidice::kFxLevelKey, 0.3f);
    tap(0, 0);
    EXPECT_FLOAT_EQ(lastClickVolume(), 0.3f);
    // With it: its effects source, at the level the settings screen set.
    engine::GameObject& settings = lexidice::ensureSettingsObject(app);
    settings.getComponent<lexidice::Settings>()->setVol(false, 0.2f);
    mcr->wDeselect();
    tap(1, 0);
    EXPECT_FLOAT_EQ(lastClickVolume(), 0.2f);
}

} // namespace
} // namespace cube_test
