// The match by keyboard on the real match screen, through the headless driver's key commands
// only: a whole match won, each key's effect on the match (confirm, hint, pause, zoom, home),
// and the view that keeps the focused die on the screen at the smallest and largest field.
#include "cube/die_parts.h"
#include "cube/mcr.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "match/field_framing.h"
#include "match_play.h"

#include <gtest/gtest.h>

using testing_support::GameApp;
using namespace results_test;

namespace {

/// Plays by keys as a player at the keyboard would, reading the field through the test API.
class KeyPlayer {
public:
    explicit KeyPlayer(GameApp& m)
        : m_(m), mcr_(*m.find("Main Camera")->getComponent<lexidice::Mcr>()) {}

    lexidice::Mcr& mcr() { return mcr_; }
    void key(const std::string& name) { m_.run(R"({"key": ")" + name + R"("})"); }
    void settle() {
        for (int i = 0; i < 120 && mcr_.isRot; ++i) {
            m_.run(R"({"frames": 1})");
        }
    }
    /// Arrows the short way round the torus to `to`.
    void focusOn(lexidice::Cell to) {
        const int sz = m_.loadedCmgr().gs.sz;
        const int dx = ((to.x - mcr_.focus.x) % sz + sz) % sz;
        const int dy = ((to.y - mcr_.focus.y) % sz + sz) % sz;
        for (int i = 0; i < std::min(dx, sz - dx); ++i) {
            key(dx <= sz - dx ? "right" : "left");
        }
        for (int i = 0; i < std::min(dy, sz - dy); ++i) {
            key(dy <= sz - dy ? "down" : "up");
        }
        ASSERT_EQ(mcr_.focus, to);
    }
    /// Turns the focused die until it shows `letter`: round the vertical axis, then the
    /// bottom and the top face.
    void turnTo(char letter) {
        const std::vector<std::string> turns = {"d", "d", "d", "d", "w", "s", "s"};
        const std::vector<bool> look = {true, true, true, false, true, false, true};
        if (front() == letter) {
            return;
        }
        for (std::size_t i = 0; i < turns.size(); ++i) {
            key(turns[i]);
            settle();
            if (look[i] && front() == letter) {
                return;
            }
        }
        FAIL() << "no face of die " << mcr_.focus.x << "," << mcr_.focus.y << " shows " << letter;
    }
    char front() { return mcr_.frontLetter(*mcr_.die(mcr_.focus)); }
    /// Turns the word's dice into place, traces it with Space and confirms it with Enter.
    void play(const std::string& word, const std::vector<lexidice::Cell>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            focusOn(cells[i]);
            turnTo(word[i]);
        }
        for (const lexidice::Cell& c : cells) {
            focusOn(c);
            key("space");
        }
        ASSERT_EQ(m_.loadedCmgr().word, word);
        key("enter");
        lexidice::Cmgr& c = m_.loadedCmgr();
        ASSERT_TRUE(m_.runUntil([&] { return !c.run.judging; }, 20));
    }

private:
    GameApp& m_;
    lexidice::Mcr& mcr_;
};

struct LaidWord {
    std::string word;
    std::vector<lexidice::Cell> cells;
};

/// The laid words as the driver's state command tells them.
std::vector<LaidWord> laidWords(GameApp& m) {
    std::vector<LaidWord> out;
    const nlohmann::json state = m.run(R"({"state": true})");
    for (const auto& p : state["state"]["lst"]) {
        if (p["isExtra"].get<bool>()) {
            continue;
        }
        LaidWord w{p["word"].get<std::string>(), {}};
        for (std::size_t i = 0; i < w.word.size(); ++i) {
            w.cells.push_back({p["x"][i].get<int>(), p["y"][i].get<int>()});
        }
        out.push_back(w);
    }
    return out;
}

bool foundWord(GameApp& m, const std::string& word) {
    for (const lexidice::Path& p : m.loadedCmgr().gs.lst) {
        if (p.word == word) {
            return p.isSeen;
        }
    }
    return false;
}

TEST(MatchKeys, AWholeMatchIsWonByKeysAlone) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15,hints=off,seed=7,name=kim"));
    KeyPlayer keys(m);
    const std::vector<LaidWord> words = laidWords(m);
    ASSERT_GE(words.size(), 2u);
    for (const LaidWord& w : words) {
        SCOPED_TRACE(w.word);
        keys.play(w.word, w.cells);
        EXPECT_TRUE(foundWord(m, w.word));
    }
    lexidice::Cmgr& c = m.loadedCmgr();
    EXPECT_TRUE(c.isWin);
    EXPECT_TRUE(c.run.ended);
    // Nothing answers a key after the end.
    const lexidice::Cell at = keys.mcr().focus;
    keys.key("right");
    keys.key("p");
    EXPECT_EQ(keys.mcr().focus, at);
    EXPECT_FALSE(c.isPlay);
    ASSERT_TRUE(runUntilLeft(m));
    const auto rows = recordRows(m);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("nm"), "KIM");
}

TEST(MatchKeys, EnterHintPauseAndZoomKeysActAsTheirControls) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=4,density=0.15,hints=on,seed=7,name=anna"));
    KeyPlayer keys(m);
    lexidice::Cmgr& c = m.loadedCmgr();
    const std::vector<LaidWord> words = laidWords(m);
    ASSERT_FALSE(words.empty());

    keys.key("h");
    EXPECT_EQ(c.gs.hintcnt, 1);
    EXPECT_EQ(c.gs.hint_word, words.front().word);

    keys.play(words.front().word, words.front().cells);
    EXPECT_TRUE(foundWord(m, words.front().word));
    for (const lexidice::Cell& cell : words.front().cells) {
        EXPECT_EQ(lexidice::dieLight(*keys.mcr().die(cell))->color, keys.mcr().found_color);
    }

    // A trace that is no word is judged an error.
    keys.focusOn({0, 0});
    for (const char* k : {"space", "down", "space", "down", "space"}) {
        keys.key(k);
    }
    const int errors = c.gs.errcnt;
    const bool laid = std::any_of(c.gs.lst.begin(), c.gs.lst.end(),
                                  [&](const lexidice::Path& p) { return p.word == c.word; });
    keys.key("enter");
    ASSERT_TRUE(m.runUntil([&] { return !c.run.judging; }, 20));
    if (!laid) {
        EXPECT_GE(c.gs.errcnt + c.gs.extrascnt, errors + 1) << c.word;
    }
    keys.key("backspace");
    EXPECT_TRUE(keys.mcr().pos_x.empty());

    // Zoom in and out in steps, and home again.
    keys.key("plus");
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, lexidice::zoomScaleOf(10));
    EXPECT_FALSE(c.isModal) << "a zoom key gives its locks back";
    keys.key("minus");
    keys.key("minus");
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, lexidice::zoomScaleOf(-10));
    keys.key("0");
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, 1.0f);
    EXPECT_EQ(c.tfld->position(), c.gs.fld_vec);

    // P pauses: the field hides and only P answers, which resumes.
    keys.key("p");
    EXPECT_FALSE(c.isPlay);
    EXPECT_FALSE(c.tfld->gameObject().activeSelf());
    const lexidice::Cell at = keys.mcr().focus;
    for (const char* k : {"right", "h", "plus", "space"}) {
        keys.key(k);
    }
    EXPECT_EQ(keys.mcr().focus, at);
    EXPECT_EQ(c.gs.hintcnt, 1);
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, 1.0f);
    keys.key("p");
    EXPECT_TRUE(c.isPlay);
    EXPECT_TRUE(c.tfld->gameObject().activeSelf());
    // The driver's action names do the same as the keys.
    m.run(R"({"action": ["focus-move", "right"]})");
    EXPECT_EQ(keys.mcr().focus.x, (at.x + 1) % 4);
    m.run(R"({"action": "pause"})");
    EXPECT_FALSE(c.isPlay);
    EXPECT_FALSE(m.tryRun(R"({"action": "turn"})").value("ok", true)) << "a turn needs its way";
}

TEST(MatchKeys, TheFocusedDieStaysOnScreenAtTheSmallestAndLargestField) {
    for (int size : {3, 12}) {
        SCOPED_TRACE(size);
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch("size=" + std::to_string(size) + ",seed=3"));
        KeyPlayer keys(m);
        lexidice::Cmgr& c = m.loadedCmgr();
        const engine::Camera& cam = *keys.mcr().cam;
        for (int i = 0; i < 4; ++i) {
            keys.key("plus"); // to the closest view
        }
        auto onScreen = [&] {
            const glm::vec3 centre = keys.mcr().die(keys.mcr().focus)->transform().position();
            const float half = 0.5f * lexidice::kDieSize * c.tfld->localScale().x;
            for (const glm::vec3 corner :
                 {glm::vec3(-half, -half, -half), glm::vec3(half, half, -half)}) {
                const glm::vec3 v = cam.worldToViewportPoint(centre + corner);
                if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f || v.z <= 0.0f) {
                    return false;
                }
            }
            return true;
        };
        // Along the first row past its wrap, then down the last column past its wrap.
        for (const char* way : {"right", "down"}) {
            for (int i = 0; i <= size; ++i) {
                keys.key(way);
                EXPECT_TRUE(onScreen()) << way << " " << i;
            }
        }
    }
}

} // namespace
