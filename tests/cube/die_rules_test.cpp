// The pure rules of the field: the step between two taps on the torus (every edge and corner
// of a 5 × 5 field), the wrap, the hit bands, how a release is read, and die names.
#include "cube/die_rules.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using lexidice::Cell;
using lexidice::lineStep;

// An empty step means that no single move joins a and b. The same die twice is different: it gives
// the step (0, 0), which a caller has to handle as its own case.
struct StepCase {
    Cell a, b;
    std::optional<glm::ivec2> step;
};

// On five columns a difference of 4 counts as -1 and -4 as 1, while 2 and 3 are no step. Both axes
// must pass: from (0, 0) to (4, 2) x wraps to -1, but y is 2 apart, so there is no step.
TEST(LineStep, FollowsTheTorusOnA5x5Field) {
    const StepCase cases[] = {
        // neighbours, all eight directions and the same die
        {{2, 2}, {3, 2}, glm::ivec2(1, 0)},
        {{2, 2}, {1, 2}, glm::ivec2(-1, 0)},
        {{2, 2}, {2, 3}, glm::ivec2(0, 1)},
        {{2, 2}, {2, 1}, glm::ivec2(0, -1)},
        {{2, 2}, {3, 3}, glm::ivec2(1, 1)},
        {{2, 2}, {1, 1}, glm::ivec2(-1, -1)},
        {{2, 2}, {3, 1}, glm::ivec2(1, -1)},
        {{2, 2}, {1, 3}, glm::ivec2(-1, 1)},
        {{2, 2}, {2, 2}, glm::ivec2(0, 0)},
        // across the right and left edges, straight and slanted
        {{4, 2}, {0, 2}, glm::ivec2(1, 0)},
        {{0, 2}, {4, 2}, glm::ivec2(-1, 0)},
        {{4, 2}, {0, 3}, glm::ivec2(1, 1)},
        {{0, 2}, {4, 1}, glm::ivec2(-1, -1)},
        // across the bottom and top edges
        {{1, 4}, {1, 0}, glm::ivec2(0, 1)},
        {{1, 0}, {1, 4}, glm::ivec2(0, -1)},
        {{1, 4}, {2, 0}, glm::ivec2(1, 1)},
        {{1, 0}, {0, 4}, glm::ivec2(-1, -1)},
        // the four corners
        {{0, 0}, {4, 4}, glm::ivec2(-1, -1)},
        {{4, 4}, {0, 0}, glm::ivec2(1, 1)},
        {{4, 0}, {0, 4}, glm::ivec2(1, -1)},
        {{0, 4}, {4, 0}, glm::ivec2(-1, 1)},
        // no step
        {{0, 2}, {2, 2}, std::nullopt},
        {{0, 0}, {2, 4}, std::nullopt},
        {{1, 1}, {3, 3}, std::nullopt},
        {{0, 0}, {4, 2}, std::nullopt},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.a.x << "," << c.a.y << ") -> (" << c.b.x << "," << c.b.y << ")");
        EXPECT_EQ(lineStep(c.a, c.b, 5), c.step);
    }
}

// The result must lie from 0 to size - 1 for negative input too. The plain C++ remainder of -1 by
// 5 is -1, where 4 is needed.
TEST(LineStep, WrapBringsALineBackOntoTheField) {
    EXPECT_EQ(lexidice::wrapIndex(5, 5), 0);
    EXPECT_EQ(lexidice::wrapIndex(7, 5), 2);
    EXPECT_EQ(lexidice::wrapIndex(-1, 5), 4);
    EXPECT_EQ(lexidice::wrapIndex(-4, 5), 1);
    EXPECT_EQ(lexidice::wrapIndex(3, 5), 3);
}

TEST(HitBands, ChooseTheAxisByTheHeightOfThePress) {
    struct Band {
        float above;
        bool vertical;
    };
    const Band bands[] = {{1.0f, true},  {0.2f, false}, {-0.45f, false}, {-1.0f, true},
                          {0.4f, true},  {1.5f, true},  {1.6f, false},   {-0.5f, true},
                          {-1.5f, true}, {0.0f, false}};
    for (const Band& b : bands) {
        EXPECT_EQ(lexidice::isVerticalBand(3.0f, 3.0f + b.above), b.vertical) << b.above;
    }
}

// The speeds come to 200, 500, 67, 1333, 200, 0 and 400 px/s, in order. At 200 px/s a release
// after 0.2 s is a tap but after 0.5 s a snap, and after 1.5 s even 1333 px/s no longer spins.
TEST(Release, TapSpinOrSnapByTimeAndSpeed) {
    using lexidice::Release;
    struct Case {
        float elapsed, distance;
        Release kind;
    };
    const Case cases[] = {
        {0.2f, 40, Release::Tap},    {0.2f, 100, Release::Spin}, {1.5f, 100, Release::Snap},
        {1.5f, 2000, Release::Snap}, {0.5f, 100, Release::Snap}, {0.29f, 0, Release::Tap},
        {1.0f, 400, Release::Spin},
    };
    for (const Case& c : cases) {
        // The function takes a speed, so the distance is divided by the time here, and a case must
        // not have an elapsed time of 0.
        EXPECT_EQ(lexidice::classifyRelease(c.elapsed, c.distance / c.elapsed), c.kind)
            << c.elapsed << " s, " << c.distance << " px";
    }
}

// A cell is written column first, its name row first: x 12, y 3 is c3_12. Parsing must use up the
// whole name, so a missing number, a sign or a trailing letter gives no cell.
TEST(DieNames, RowFirstThenColumn) {
    EXPECT_EQ(lexidice::dieName({2, 0}), "c0_2");
    EXPECT_EQ(lexidice::parseDieName("c3_12"), (Cell{12, 3}));
    for (const char* bad : {"c", "c1", "c1_", "c_1", "frame", "cx_1", "c1_2a", "c-1_2"}) {
        EXPECT_EQ(lexidice::parseDieName(bad), std::nullopt) << bad;
    }
}

} // namespace
