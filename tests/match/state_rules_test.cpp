// The rules a state keeps before it is written or accepted: here, where a path's cells may lie.
#include "match/state_rules.h"
#include "test_states.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using namespace lexidice;

TEST(StateRules, APathCellLiesOnTheFieldFromZeroToOneBelowItsSize) {
    constexpr int kSize = 3;
    // A column or row of a cell, and whether the cell is then on the field.
    const std::pair<std::int16_t, bool> coordinates[] = {
        {-1, false}, {0, true}, {kSize - 1, true}, {kSize, false}};
    for (const auto& [coordinate, onField] : coordinates) {
        for (const bool column : {true, false}) {
            GameState gs = statetest::fieldState(kSize, false);
            Path& path = gs.lst[0];
            (column ? path.x : path.y)[1] = coordinate;
            const std::string cell =
                "(" + std::to_string(path.x[1]) + ", " + std::to_string(path.y[1]) + ")";
            EXPECT_EQ(findStateInconsistency(gs),
                      onField ? "" : "lst[0] cell 1 " + cell + " is off the 3 x 3 field")
                << cell;
        }
    }
}

} // namespace
