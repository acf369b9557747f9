// Cues that need no colour, on the test field: traced dice carry their place in the trace and
// lit found dice a check, both following the selection and the found words; and the
// colour-blind palette's colours on the dice.
#include "cube_fixture.h"
#include "engine/prefs.h"
#include "engine/scene/material.h"
#include "persistent/colour_palette.h"

#include <map>

namespace cube_test {
namespace {

class Cues : public CubeScreen {
protected:
    void SetUp() override {
        CubeScreen::SetUp();
        cmgr->loaded = true;
        cmgr->isPlay = true;
    }

    /// The cues showing now: the material of each, by the die it stands in front of.
    std::multimap<std::pair<int, int>, std::string> shown() {
        std::multimap<std::pair<int, int>, std::string> out;
        for (engine::Transform* t : cmgr->tfld->children()) {
            engine::GameObject& cue = t->gameObject();
            auto* renderer = cue.getComponent<engine::MeshRenderer>();
            if (!cue.activeInHierarchy() || renderer == nullptr || !cue.name().ends_with("_cue")) {
                continue;
            }
            out.emplace(cellInFrontOf(cue), renderer->sharedMaterial()->name);
        }
        return out;
    }

    /// The die nearest to `cue` across the view, which must be in front of it and on its face.
    std::pair<int, int> cellInFrontOf(engine::GameObject& cue) {
        const glm::vec3 p = cue.transform().position();
        std::pair<int, int> best{-1, -1};
        float nearest = 1e9f;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const glm::vec3 d = die(x, y).transform().position();
                const float far = glm::length(glm::vec2(p - d));
                if (far < nearest) {
                    nearest = far;
                    best = {x, y};
                }
            }
        }
        const glm::vec3 d = die(best.first, best.second).transform().position();
        EXPECT_LT(p.z, d.z - 1.2f) << "in front of the die's face";
        EXPECT_LT(nearest, 1.2f) << "on the die's face";
        return best;
    }

    void addFound(const std::string& word, std::vector<lexidice::Cell> cells,
                  std::optional<std::string> user = std::nullopt) {
        lexidice::Path p(static_cast<int>(cells.size()));
        for (const auto& c : cells) {
            p.Add(c.x, c.y);
        }
        p.word = word;
        p.isSeen = true;
        p.user = std::move(user);
        cmgr->gs.lst.push_back(p);
    }

    /// The colour of each showing found mark, by the die it stands in front of.
    std::map<std::pair<int, int>, glm::vec4> markColours() {
        std::map<std::pair<int, int>, glm::vec4> out;
        for (engine::Transform* t : cmgr->tfld->children()) {
            engine::GameObject& cue = t->gameObject();
            auto* renderer = cue.getComponent<engine::MeshRenderer>();
            if (cue.activeInHierarchy() && renderer != nullptr && cue.name() == "found_cue") {
                out[cellInFrontOf(cue)] = renderer->sharedMaterial()->color();
            }
        }
        return out;
    }
};

using Shown = std::multimap<std::pair<int, int>, std::string>;

TEST_F(Cues, TracedDiceShowTheirPlaceInTheTraceAndLoseItWhenTheTraceClears) {
    EXPECT_TRUE(shown().empty());
    // Across the right edge: the trace runs (3, 1), (0, 1), (1, 1).
    mcr->tapDie(die(3, 1));
    frames(1);
    EXPECT_EQ(shown(), (Shown{{{3, 1}, "trace_1"}}));
    mcr->tapDie(die(0, 1));
    mcr->tapDie(die(1, 1));
    frames(1);
    EXPECT_EQ(shown(), (Shown{{{3, 1}, "trace_1"}, {{0, 1}, "trace_2"}, {{1, 1}, "trace_3"}}))
        << "the rest of the line carries no number";

    mcr->wDeselect();
    frames(1);
    EXPECT_TRUE(shown().empty());
    // A new trace elsewhere takes the numbers from 1 again.
    mcr->tapDie(die(2, 3));
    mcr->tapDie(die(2, 2));
    frames(1);
    EXPECT_EQ(shown(), (Shown{{{2, 3}, "trace_1"}, {{2, 2}, "trace_2"}}));
}

TEST_F(Cues, LitFoundDiceCarryACheckWhichGoesWhenTheWordTurnsAway) {
    addFound("LEX", {{0, 0}, {1, 0}, {2, 0}});
    addFound("DIC", {{0, 1}, {1, 1}, {2, 1}});
    mcr->LightItUp();
    frames(1);
    EXPECT_EQ(shown(), (Shown{{{0, 0}, "found_mark"},
                              {{1, 0}, "found_mark"},
                              {{2, 0}, "found_mark"},
                              {{0, 1}, "found_mark"},
                              {{1, 1}, "found_mark"},
                              {{2, 1}, "found_mark"}}));
    // A traced found die shows both; a word no longer in front loses its marks.
    mcr->tapDie(die(1, 0));
    mcr->RandRot(0, 1, 5);
    mcr->LightItUp();
    frames(1);
    EXPECT_EQ(shown(), (Shown{{{0, 0}, "found_mark"},
                              {{1, 0}, "found_mark"},
                              {{1, 0}, "trace_1"},
                              {{2, 0}, "found_mark"}}));
}

TEST_F(Cues, InMultiplayerAFoundDiesMarkTakesItsFirstFindersColourThroughThePalette) {
    const glm::vec4 white{1.0f}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Single player: the marks stay as drawn.
    addFound("LEX", {{0, 0}, {1, 0}, {2, 0}}, "ann");
    mcr->LightItUp();
    frames(1);
    EXPECT_EQ(markColours().at({1, 0}), white);

    cmgr->isMultiplayer = true;
    addFound("LDW", {{0, 0}, {0, 1}, {0, 2}}, "bob"); // crosses LEX on (0, 0)
    mcr->playerColor = [&](const std::string& user) -> std::optional<glm::vec4> {
        return user == "ann" ? std::optional(red) : std::optional(blue);
    };
    for (const bool colourBlind : {false, true}) {
        SCOPED_TRACE(colourBlind);
        lexidice::setColourBlindPalette(app.prefs(), colourBlind);
        mcr->wDeselect();
        frames(1);
        const auto marks = markColours();
        const glm::vec4 ann = lexidice::shownPlayerColour(red, colourBlind);
        const glm::vec4 bob = lexidice::shownPlayerColour(blue, colourBlind);
        EXPECT_EQ(marks.at({0, 0}), ann) << "the word found first gives the shared die's mark";
        EXPECT_EQ(marks.at({2, 0}), ann);
        EXPECT_EQ(marks.at({0, 2}), bob);
        EXPECT_EQ(lexidice::bodyColor(die(0, 2)), bob);
    }
}

TEST(CuesPalette, TheColourBlindPaletteSwapsTheDiceColoursWhenTheScreenStarts) {
    const lexidice::TraceColours& cb = lexidice::colourBlindTraceColours();
    struct Case {
        bool colourBlind;
        glm::vec4 selection, next, found;
    };
    // The usual colours are the test screen's own (those of the cube view's defaults).
    const lexidice::Mcr usual;
    for (const Case& c : {Case{false, usual.selection_color, usual.next_cubes, usual.found_color},
                          Case{true, cb.selection, cb.next, cb.found}}) {
        SCOPED_TRACE(c.colourBlind);
        testing_support::GameApp game{{.extraAssetRoots = {LEXIDICE_CUBE_TEST_DATA}}};
        lexidice::setColourBlindPalette(game.app().prefs(), c.colourBlind);
        ASSERT_EQ(game.app().screens().loadNow("Scenes/cube4"), std::nullopt);
        testing_support::runFrames(game.app(), 1);
        const auto* mcr = game.app().world().find("Main Camera")->getComponent<lexidice::Mcr>();
        ASSERT_NE(mcr, nullptr);
        EXPECT_EQ(mcr->selection_color, c.selection);
        EXPECT_EQ(mcr->next_cubes, c.next);
        EXPECT_EQ(mcr->found_color, c.found);
    }
}

} // namespace
} // namespace cube_test
