// The dice by keyboard on the test field: the focus and its ring wrap around the field's edges,
// a turn key turns the focused die exactly as the driver's swipe that way turns another, Space
// traces as a tap does, Backspace clears, and no key acts while the cube is frozen, a dialog is
// up, the match is paused or over.
#include "cube_fixture.h"
#include "engine/scene/null_audio_backend.h"
#include "engine/services.h"

#include <algorithm>
#include <functional>

namespace cube_test {
namespace {

class Keys : public CubeScreen {
protected:
    void SetUp() override {
        CubeScreen::SetUp();
        cmgr->loaded = true;
        cmgr->isPlay = true;
    }
    void key(const std::string& name) { game.run(R"({"key": ")" + name + R"("})"); }
    lexidice::Cell focus() const { return mcr->focus; }
    int clicks() {
        const auto plays = app.services().nullAudio()->plays();
        return static_cast<int>(std::count_if(
            plays.begin(), plays.end(), [](const auto& p) { return p.clip == "Audio/05_click"; }));
    }
    /// Every part's pose of a die: the body's turn and each letter's.
    std::vector<glm::quat> poses(int x, int y) {
        std::vector<glm::quat> out{die(x, y).transform().rotation()};
        for (int k = 1; k <= 6; ++k) {
            out.push_back(lexidice::dieFace(die(x, y), k)->rotation());
        }
        return out;
    }
};

TEST_F(Keys, ArrowsMoveTheFocusAlongRowsAndColumnsAndWrapAround) {
    EXPECT_EQ(app.world().find("focus_ring"), nullptr) << "no ring before the first key";
    struct Step {
        const char* key;
        lexidice::Cell to;
    };
    const Step steps[] = {{"left", {3, 0}}, {"up", {3, 3}},    {"right", {0, 3}},
                          {"down", {0, 0}}, {"right", {1, 0}}, {"down", {1, 1}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        key(s.key);
        EXPECT_EQ(focus(), s.to);
        engine::GameObject* ring = app.world().find("focus_ring");
        ASSERT_NE(ring, nullptr);
        const glm::vec3 d = die(s.to.x, s.to.y).transform().position();
        const glm::vec3 r = ring->transform().position();
        EXPECT_NEAR(r.x, d.x, 1e-4f);
        EXPECT_NEAR(r.y, d.y, 1e-4f);
        EXPECT_LT(r.z, d.z - 1.2f) << "the ring stands in front of the die's face";
    }
    // A press with the pointer takes the focus along.
    tap(3, 2);
    EXPECT_EQ(focus(), (lexidice::Cell{3, 2}));
}

TEST_F(Keys, TurnKeysTurnTheFocusedDieAsTheSwipeThatWayTurnsAnother) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> swipes;
    };
    const Case cases[] = {
        {{"d"}, {"right"}},
        {{"a"}, {"left"}},
        {{"w"}, {"up"}},
        {{"s"}, {"down"}},
        {{"shift+right", "shift+up"}, {"right", "up"}},
        {{"w", "w"}, {"up", "up"}}, // the back letter comes round upright
        {{"shift+down", "shift+left"}, {"down", "left"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front());
        const lexidice::Cell keyed{n % 4, n / 4};
        const lexidice::Cell swiped{(n + 1) % 4, (n + 1) / 4};
        n += 2;
        mcr->focus = keyed;
        for (const std::string& k : c.keys) {
            key(k);
            EXPECT_TRUE(mcr->isRot) << "the turn takes a few frames";
            settle();
        }
        for (const std::string& way : c.swipes) {
            game.run(R"({"swipe": [")" + lexidice::dieName(swiped) + R"(", ")" + way + R"("]})");
            settle();
        }
        const auto a = poses(keyed.x, keyed.y);
        const auto b = poses(swiped.x, swiped.y);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(sameRotation(a[i], b[i])) << "part " << i;
        }
        EXPECT_EQ((*cmgr->gs.isBack)(keyed.y, keyed.x), (*cmgr->gs.isBack)(swiped.y, swiped.x));
        EXPECT_EQ(rolesOf(keyed.x, keyed.y).fface, rolesOf(swiped.x, swiped.y).fface);
        EXPECT_EQ(die(keyed.x, keyed.y).transform().localScale(), glm::vec3(1.0f));
    }
}

TEST_F(Keys, SpaceTracesTheFocusedDieAsATapAndBackspaceClears) {
    mcr->focus = {3, 1}; // D I C E: the trace runs across the right edge
    for (const char* k : {"space", "right", "space", "right", "space"}) {
        key(k);
    }
    EXPECT_EQ(cmgr->word, "EDI");
    EXPECT_EQ(mcr->pos_x, (std::vector<std::int16_t>{3, 0, 1, 2}));
    EXPECT_EQ(clicks(), 3);
    frames(2);
    EXPECT_TRUE(cmgr->isQueue);
    for (int x : {3, 0, 1}) {
        EXPECT_EQ(light(x, 1).color, mcr->selection_color);
        EXPECT_EQ(light(x, 1).intensity, 5.0f);
    }
    key("backspace");
    EXPECT_TRUE(mcr->pos_x.empty());
    EXPECT_FALSE(cmgr->isQueue);
    EXPECT_EQ(light(3, 1).intensity, 0.0f);
    // A turn clears the trace, as a swipe's does.
    key("space");
    key("d");
    settle();
    EXPECT_TRUE(mcr->pos_x.empty());
}

TEST_F(Keys, NoKeyActsWhileFrozenInADialogPausedOrAfterTheEnd) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool focusMoves;
    };
    const Case cases[] = {
        // While a die turns the focus may already walk on; the dice wait.
        {"frozen cube", [&] { mcr->isRot = true; }, true},
        {"dialog", [&] { cmgr->isModal = true; }, false},
        {"paused", [&] { cmgr->isPlay = false; }, false},
        {"match over", [&] { cmgr->run.ended = true; }, false},
        {"save question", [&] { cmgr->run.saveAsked = true; }, false},
        {"not loaded", [&] { cmgr->loaded = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mcr->focus = {1, 1};
        mcr->isRot = false;
        cmgr->isModal = false;
        cmgr->isPlay = true;
        cmgr->loaded = true;
        cmgr->run = {};
        c.set();
        const auto before = poses(1, 1);
        for (const char* k : {"right", "space", "d", "shift+up"}) {
            key(k);
        }
        frames(10);
        EXPECT_EQ(focus(), (c.focusMoves ? lexidice::Cell{2, 1} : lexidice::Cell{1, 1}));
        EXPECT_TRUE(mcr->pos_x.empty());
        const auto after = poses(1, 1);
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_TRUE(sameRotation(before[i], after[i])) << "part " << i;
        }
    }
}

} // namespace
} // namespace cube_test
