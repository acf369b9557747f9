// Selection by taps on the 4 × 4 field: lines across edges and corners, the forbidden
// diagonal, taps off the line, the running light, the confirm button, and found-word lights.
#include "cube_fixture.h"

namespace cube_test {
namespace {

class Selection : public CubeScreen {
protected:
    // Each tap goes straight to tapDie with no frame run between them, so the checks that follow
    // see what the taps themselves did, not what an animation did later.
    void tapAll(std::initializer_list<lexidice::Cell> cells) {
        for (const auto& c : cells) {
            mcr->tapDie(die(c.x, c.y));
        }
    }
    // Pairs pos_x with pos_y index by index, bounded by the length of pos_x; the two lists must
    // therefore stay equally long.
    std::vector<lexidice::Cell> line() const {
        std::vector<lexidice::Cell> out;
        for (size_t i = 0; i < mcr->pos_x.size(); ++i) {
            out.push_back({mcr->pos_x[i], mcr->pos_y[i]});
        }
        return out;
    }
    // A cleared selection has no letters, no cells and no open queue, and leaves all 16 dice dark.
    // It suits only tests without found words, whose lights would stay on.
    void expectCleared() {
        EXPECT_EQ(mcr->curlet, 0);
        EXPECT_TRUE(mcr->pos_x.empty());
        EXPECT_TRUE(mcr->pos_y.empty());
        EXPECT_FALSE(cmgr->isQueue);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(light(x, y).intensity, 0.0f) << x << "," << y;
            }
        }
    }
    // Stores a path already marked as seen. The user is set only when one is given, so
    // single-player words keep the path's default.
    void addFound(const std::string& word, std::vector<lexidice::Cell> cells,
                  std::string user = "") {
        lexidice::Path p(static_cast<int>(cells.size()));
        for (const auto& c : cells) {
            p.Add(c.x, c.y);
        }
        p.word = word;
        p.isSeen = true;
        if (!user.empty()) {
            p.user = user;
        }
        cmgr->gs.lst.push_back(p);
    }
};

// Row 1 reads D, I, C, E. Going from column 3 to column 0 is one step to the right across the
// edge, so the line continues with columns 1 and 2 and the word grows as E, ED, EDIC.
TEST_F(Selection, LineAcrossTheRightEdgeSelectsInOrderThenAnyTapClears) {
    tapAll({{3, 1}});
    EXPECT_EQ(cmgr->word, "E");
    // One die gives no direction yet, so curlet stays 0; the second tap fixes the line and moves
    // it straight to 2.
    EXPECT_EQ(mcr->curlet, 0);
    tapAll({{0, 1}});
    // The line holds all four cells as soon as its direction is known, including the two that are
    // not tapped yet. How many are taken is told by curlet, not by the length of the line.
    EXPECT_EQ(line(), (std::vector<lexidice::Cell>{{3, 1}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(mcr->curlet, 2);
    EXPECT_EQ(cmgr->word, "ED");
    EXPECT_EQ(light(0, 1).color, mcr->selection_color);
    EXPECT_EQ(light(0, 1).range, mcr->light_range_adj);
    EXPECT_EQ(light(1, 1).color, mcr->next_cubes);
    EXPECT_EQ(light(1, 1).intensity, 5.0f);
    EXPECT_EQ(light(1, 0).intensity, 0.0f);

    tapAll({{1, 1}, {2, 1}});
    EXPECT_EQ(mcr->curlet, 4);
    EXPECT_EQ(cmgr->word, "EDIC");
    EXPECT_EQ(light(2, 1).color, mcr->selection_color);

    // With all four letters taken there is no next die, so even a tap on the last one clears.
    tapAll({{2, 1}});
    expectCleared();
}

// From (0, 0) to (3, 3) is the step (-1, -1) over the corner, and repeating it gives (2, 2) and
// (1, 1). The same two taps must leave nothing behind when only straight lines are allowed.
TEST_F(Selection, CornerDiagonalNeedsDiagonalsAllowed) {
    cmgr->gs.dir = lexidice::kDirDiagonal;
    tapAll({{0, 0}, {3, 3}});
    EXPECT_EQ(line(), (std::vector<lexidice::Cell>{{0, 0}, {3, 3}, {2, 2}, {1, 1}}));
    EXPECT_EQ(cmgr->word, "LE");

    // Start again from an empty selection; otherwise the next tap would be judged against the
    // diagonal still in place.
    mcr->wDeselect();
    cmgr->gs.dir = lexidice::kDirStraight;
    tapAll({{0, 0}, {3, 3}});
    expectCleared();
}

// On a field of four, columns 0 and 2 are two apart whichever way round. In the last case the line
// expects (2, 0) third, so (3, 0) is refused although it lies on the line.
TEST_F(Selection, TapsOffTheLineClearTheSelection) {
    struct Case {
        const char* what;
        std::vector<lexidice::Cell> taps;
        std::int32_t dir;
    };
    const Case cases[] = {
        {"two columns away", {{0, 2}, {2, 2}}, lexidice::kDirStraight},
        {"the first die again", {{1, 2}, {1, 2}}, lexidice::kDirDiagonal},
        {"the first die again, straight only", {{1, 2}, {1, 2}}, lexidice::kDirStraight},
        {"not the next die of the line", {{0, 0}, {1, 0}, {3, 0}}, lexidice::kDirStraight},
    };
    // The cases share one fixture, so each relies on the one before it having ended with a cleared
    // selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cmgr->gs.dir = c.dir;
        for (const auto& t : c.taps) {
            tapAll({t});
        }
        expectCleared();
    }
}

TEST_F(Selection, ConfirmButtonPulsesAndQueueOpensFromTheThirdLetter) {
    engine::Transform& button = app.world().find("enter_btn")->transform();
    tapAll({{0, 2}, {1, 2}});
    frames(20);
    EXPECT_EQ(button.localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(cmgr->isQueue);

    tapAll({{2, 2}});
    // The pulse is read from x alone, because z is held at 0 while it runs. Taking the minimum
    // over 60 frames avoids depending on the phase of the pulse.
    float smallest = 1.0f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_TRUE(cmgr->isQueue);
        EXPECT_EQ(button.localScale().z, 0.0f);
        smallest = std::min(smallest, button.localScale().x);
    }
    EXPECT_LT(smallest, 0.7f);
    EXPECT_EQ(cmgr->word, "WOR");

    mcr->wDeselect();
    frames(1);
    EXPECT_FALSE(cmgr->isQueue);
    EXPECT_EQ(button.localScale(), glm::vec3(1.0f));
}

// Two letters are taken, so the light may stand at index 2 or 3 of the line, or at 4, one past its
// end. Die (2, 3) is index 2, and its range must be caught partway between 0 and the full value.
TEST_F(Selection, RunningLightWalksTheRestOfTheLine) {
    tapAll({{0, 3}, {1, 3}});
    bool sawGrowing = false;
    int lastIndex = 2;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        EXPECT_GE(mcr->curlet_anim, 2);
        EXPECT_LE(mcr->curlet_anim, 4);
        lastIndex = std::max(lastIndex, static_cast<int>(mcr->curlet_anim));
        sawGrowing =
            sawGrowing || (light(2, 3).range > 0.0f && light(2, 3).range < mcr->light_range_adj);
    }
    EXPECT_TRUE(sawGrowing);
    EXPECT_EQ(lastIndex, 4); // it walked past the end of the line and started over
}

TEST_F(Selection, FoundWordLightsOnlyWhileAllItsLettersAreInFront) {
    addFound("LEX", {{0, 0}, {1, 0}, {2, 0}});
    mcr->LightItUp();
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(light(x, 0).color, mcr->found_color);
        EXPECT_EQ(light(x, 0).intensity, 5.0f);
    }
    EXPECT_EQ(light(3, 0).intensity, 0.0f);

    // The turn takes the letters away from the front; the next LightItUp has to put out the lights
    // that the first one set.
    mcr->RandRot(1, 0, 5);
    mcr->LightItUp();
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(light(x, 0).intensity, 0.0f);
    }
}

// The line runs down column 1 and wraps from row 3 to row 0, so its third cell, index 2, is the E
// of LEX.
TEST_F(Selection, DieLitForAFoundWordKeepsItsLightWhenALineRunsThroughIt) {
    addFound("LEX", {{0, 0}, {1, 0}, {2, 0}});
    mcr->LightItUp();
    tapAll({{1, 2}, {1, 3}});
    EXPECT_EQ(line(), (std::vector<lexidice::Cell>{{1, 2}, {1, 3}, {1, 0}, {1, 1}}));
    EXPECT_EQ(light(1, 0).color, mcr->found_color);
    EXPECT_EQ(light(1, 1).color, mcr->next_cubes);
    // The running light rests on the found die instead of pulsing it.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_EQ(light(1, 0).range, mcr->light_range_adj);
        EXPECT_EQ(mcr->curlet_anim, 2);
    }
}

TEST_F(Selection, MultiplayerDiceTakeTheFindersColour) {
    cmgr->isMultiplayer = true;
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    cmgr->uFin.emplace_back("ann", red, 1, 0, 0, 0, 1);
    addFound("LEX", {{0, 0}, {1, 0}, {2, 0}}, "ann");
    addFound("DIC", {{0, 1}, {1, 1}, {2, 1}}, "bob");
    addFound("GAM", {{0, 3}, {1, 3}, {2, 3}}, "nobody");
    // The lookup knows only bob and uFin holds only ann, so each source of colour is tested alone,
    // and the third finder is in neither.
    mcr->playerColor = [&](const std::string& user) -> std::optional<glm::vec4> {
        return user == "bob" ? std::optional(blue) : std::nullopt;
    };
    mcr->LightItUp();
    EXPECT_EQ(lexidice::bodyColor(die(1, 0)), red);  // left: the standings row
    EXPECT_EQ(lexidice::bodyColor(die(1, 1)), blue); // still here: the player object
    EXPECT_EQ(lexidice::bodyColor(die(1, 3)), mcr->border_color);
    EXPECT_EQ(light(1, 3).color, mcr->found_color);

    mcr->wDeselect(); // back to the border colour, then the finders' colours again
    EXPECT_EQ(lexidice::bodyColor(die(1, 0)), red);
    EXPECT_EQ(lexidice::bodyColor(die(3, 0)), mcr->border_color);
}

// Two cells cannot spell a word of three letters. L and E do stand in front and the path is seen,
// so the mismatch in length is what keeps it dark.
TEST_F(Selection, MalformedFoundPathIsNotLit) {
    lexidice::Path p(2);
    p.Add(0, 0);
    p.Add(1, 0);
    p.word = "LEX";
    p.isSeen = true;
    cmgr->gs.lst.push_back(p);
    mcr->LightItUp();
    EXPECT_EQ(light(0, 0).intensity, 0.0f);
}

} // namespace
} // namespace cube_test
