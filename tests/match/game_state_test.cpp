// The plain records: the defaults files rely on, Path(sz) and Add, the standings row, the
// array type.
#include "match/game_state.h"
#include "match/ulist.h"

#include <gtest/gtest.h>

namespace {

using namespace lexidice;

TEST(GameState, NewStateDefaults) {
    // The controller starts every match from a new state: these values go into saved games
    // and records unless the match options replace them (the rule never is, and the other
    // fields are not before the options arrive).
    const GameState gs;
    EXPECT_EQ(gs.dir, 15);
    EXPECT_EQ(gs.rule, "DEFAULT");
    EXPECT_EQ(gs.errlim, 0); // no limit; a record writes it as -1
    EXPECT_EQ(gs.t_lim, 0.0f);
    EXPECT_FALSE(gs.version) << "only the controller marks a state with its version";
}

TEST(Path, ThreeAddsHoldTheCellsInOrder) {
    Path p(3);
    EXPECT_EQ(p.x, (std::vector<std::int16_t>{0, 0, 0}));
    p.Add(2, 0);
    p.Add(1, 1);
    p.Add(0, 2);
    EXPECT_EQ(p.ptr, 3);
    EXPECT_EQ(p.x, (std::vector<std::int16_t>{2, 1, 0}));
    EXPECT_EQ(p.y, (std::vector<std::int16_t>{0, 1, 2}));
}

TEST(Path, AddPastTheEndIsAnIndexError) {
    Path p(1);
    p.Add(0, 0);
    EXPECT_THROW(p.Add(1, 1), std::out_of_range);
    EXPECT_EQ(p.ptr, 1);
}

TEST(UList, ConstructorFillsTheRowInArgumentOrder) {
    const UList row("BOB", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 4, 1, 2, 3, 90);
    EXPECT_EQ(row.playerName, "BOB");
    EXPECT_EQ(row.playerColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(row.wc, 4);
    EXPECT_EQ(row.ec, 1);
    EXPECT_EQ(row.hc, 2);
    EXPECT_EQ(row.xc, 3);
    EXPECT_EQ(row.sc, 90);
}

TEST(MdArray, RowMajorWithCheckedIndices) {
    MdArray<int, 3> a({2, 3, 4});
    a(1, 2, 3) = 7;
    a(0, 0, 1) = 5;
    EXPECT_EQ(a.values()[1 * 12 + 2 * 4 + 3], 7);
    EXPECT_EQ(a.values()[1], 5);
    EXPECT_EQ(a.extent(1), 3u);
    EXPECT_THROW(a(2, 0, 0), std::out_of_range);
    EXPECT_THROW(a(0, -1, 0), std::out_of_range);
    EXPECT_THROW((MdArray<int, 2>({2, 2}, std::vector<int>{1, 2, 3})), std::invalid_argument);
}

TEST(MdArray, SymIsIndexedByColumnRowAndFace) {
    GameState gs;
    gs.sz = 3;
    gs.sym = MdArray<char16_t, 3>({3, 3, 6}, u'_');
    (*gs.sym)(2, 0, 4) = u'Q';
    const int x = 2, y = 0, face = 4;
    EXPECT_EQ((*gs.sym)(x, y, face), u'Q');
}

} // namespace
