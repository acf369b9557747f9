/*
 * Checks the conversions between Euler angles and quaternions, then the transforms built on them.
 * The Euler tests fix the conventions: which way positive angles turn, the order in which the axes
 * apply, and the range of the reported angles. The transform tests use objects in a world to check
 * turning about points and axes, conversion through parents, and lookup of children by index and
 * path. Rotations are compared by the vectors they move or by the size of a quaternion dot
 * product, where angles alone could mislead.
 */
#include "engine/app.h"
#include "engine/game_object.h"
#include "test_app.h"

#include <array>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The 24 quarter-turn orientations in the form the engine reports them.
constexpr std::array<std::array<float, 3>, 24> kQuarterTurns{{
    {0, 0, 0},    {0, 0, 90},   {0, 0, 180},   {0, 0, 270},   {0, 90, 0},    {0, 90, 90},
    {0, 90, 180}, {0, 90, 270}, {0, 180, 0},   {0, 180, 90},  {0, 180, 180}, {0, 180, 270},
    {0, 270, 0},  {0, 270, 90}, {0, 270, 180}, {0, 270, 270}, {90, 0, 0},    {90, 90, 0},
    {90, 180, 0}, {90, 270, 0}, {270, 0, 0},   {270, 90, 0},  {270, 180, 0}, {270, 270, 0},
}};

// Distance between two angles on the circle, in degrees from 0 to 180. For 359.99 and 0 the plain
// difference is 359.99, and the shorter way round gives 0.01.
float angleDiff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

} // namespace

TEST(Euler, QuarterTurnsRoundTripInReportedForm) {
    // The round trip gives back the same three numbers because the table holds one form per
    // orientation: rows with a pitch of 90 or 270 have roll 0, as the roll would otherwise be
    // folded into the yaw.
    for (const auto& t : kQuarterTurns) {
        const glm::vec3 set(t[0], t[1], t[2]);
        const glm::vec3 got = eulerFromQuat(quatFromEuler(set));
        SCOPED_TRACE(testing::Message() << set.x << "," << set.y << "," << set.z);
        EXPECT_LT(angleDiff(got.x, set.x), 1e-3f);
        EXPECT_LT(angleDiff(got.y, set.y), 1e-3f);
        EXPECT_LT(angleDiff(got.z, set.z), 1e-3f);
        // The comparison above works round the circle and would accept -90 for 270, so the range
        // needs its own check.
        for (float v : {got.x, got.y, got.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Euler, QuarterTurnsAreDistinctRotations) {
    for (size_t i = 0; i < kQuarterTurns.size(); ++i) {
        for (size_t j = i + 1; j < kQuarterTurns.size(); ++j) {
            const auto& a = kQuarterTurns[i];
            const auto& b = kQuarterTurns[j];
            // A quaternion and its negative are the same rotation, so the sign is dropped. Equal
            // rotations give 1; two that differ by a single quarter turn give cos 45°, about
            // 0.707, well under the limit.
            const float dot = std::abs(
                glm::dot(quatFromEuler({a[0], a[1], a[2]}), quatFromEuler({b[0], b[1], b[2]})));
            EXPECT_LT(dot, 0.99f) << i << " vs " << j;
        }
    }
}

TEST(Euler, AxisRules) {
    struct Case {
        glm::vec3 euler, from, to;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, // +90 about y takes +z to +x
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}}, // +90 about x takes +y to +z
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}}, // +90 about z takes +x to +y
    };
    for (const auto& c : cases) {
        expectNear(quatFromEuler(c.euler) * c.from, c.to);
    }
}

TEST(Euler, AppliedRollThenPitchThenYaw) {
    const glm::quat q = quatFromEuler({30, 40, 50});
    // In a quaternion product the rightmost factor acts on a vector first: roll 50 about z, then
    // pitch 30 about x, then yaw 40 about y.
    const glm::quat expected = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
    EXPECT_GT(std::abs(glm::dot(q, expected)), 0.99999f);
    expectNear(eulerFromQuat(q), {30, 40, 50}, 1e-3f);
}

TEST(Euler, ReportedAnglesWrapIntoRange) {
    // A pitch a hair below a full turn is reported near 360 or 0, never negative.
    const glm::vec3 e = eulerFromQuat(quatFromEuler({359.99f, 90, 0}));
    EXPECT_LT(angleDiff(e.x, 0.0f), 0.02f);
    EXPECT_GE(e.x, 0.0f);
    EXPECT_LT(e.x, 360.0f);
    EXPECT_NEAR(e.y, 90.0f, 0.02f);
    // Negative and large inputs come back in [0, 360).
    expectNear(eulerFromQuat(quatFromEuler({0, -270, 90})), {0, 90, 90}, 1e-3f);
    // 450 is one full turn and 90 more. The -270 above becomes 90 the same way, by adding 360.
    expectNear(eulerFromQuat(quatFromEuler({0, 450, 0})), {0, 90, 0}, 1e-3f);
}

TEST(Euler, QuarterPitchPutsWholeVerticalTurnInYaw) {
    // Roll at a quarter-turn pitch turns about the same line as yaw.
    const glm::vec3 e = eulerFromQuat(quatFromEuler({90, 30, 20}));
    EXPECT_NEAR(e.x, 90.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // The yaw is compared through the rotation, not as a number. With the pitch at 90, roll turns
    // against yaw, so yaw 30 with roll 20 equals yaw 10 with roll 0.
    EXPECT_GT(std::abs(glm::dot(quatFromEuler(e), quatFromEuler({90, 30, 20}))), 0.9999f);
}

class TransformTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    App app{testing_support::testOptions(dir.path())};
};

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    GameObject& cam = app.world().create("cam");
    cam.transform().setPosition({0, 0, -10});
    cam.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // The offset from the pivot, (0, 0, -10), turns with +z going to +x, so it ends at (-10, 0,
    // 0). The object turns by the same 90 degrees and still faces the pivot.
    expectNear(cam.transform().position(), {-10, 0, 0});
    expectNear(cam.transform().eulerAngles(), {0, 90, 0});
    // About a point off the origin.
    GameObject& o = app.world().create("o");
    o.transform().setPosition({3, 0, 0});
    o.transform().rotateAround({2, 0, 0}, {0, 0, 1}, 90);
    // The offset from the pivot is (1, 0, 0); a quarter turn about z makes it (0, 1, 0), and
    // adding the pivot gives (2, 1, 0).
    expectNear(o.transform().position(), {2, 1, 0});
}

TEST_F(TransformTest, WorldAndLocalSpacesThroughParents) {
    GameObject& parent = app.world().create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = app.world().create("child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0) and moves by 10 along x.
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().setPosition({10, 4, 0});
    // The way back undoes the parent in reverse: the offset (0, 4, 0) lies on the yaw axis, so the
    // rotation leaves it alone, and halving it gives (0, 2, 0).
    expectNear(child.transform().localPosition(), {0, 2, 0});
    // Re-parenting keeps the world pose by default.
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {10, 4, 0});
    expectNear(child.transform().eulerAngles(), {0, 90, 0});
}

TEST_F(TransformTest, RotateInWorldAndSelfSpace) {
    GameObject& o = app.world().create("o");
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate({1, 0, 0}, 90, Space::World);
    // A world-x turn after a yaw: the front (+z local, now +x) stays, the top goes to +z.
    expectNear(o.transform().rotation() * glm::vec3(0, 1, 0), {0, 0, 1});
    GameObject& p = app.world().create("p");
    p.transform().setEulerAngles({0, 90, 0});
    p.transform().rotate({1, 0, 0}, 90, Space::Self);
    // A local-x turn: local x is world -z... local +y goes to local +z, which is world +x.
    expectNear(p.transform().rotation() * glm::vec3(0, 1, 0), {1, 0, 0});
}

TEST_F(TransformTest, ChildrenByIndexAndPath) {
    GameObject& die = app.world().create("c0_0");
    for (int k = 0; k < 8; ++k) {
        app.world().create("child" + std::to_string(k), &die.transform());
    }
    EXPECT_EQ(die.transform().childCount(), 8u);
    EXPECT_EQ(die.transform().child(7).gameObject().name(), "child7");
    // Moving the last child to the front shifts the others up by one: child7, child0, child1,
    // child2 and so on.
    die.transform().child(7).setSiblingIndex(0);
    EXPECT_EQ(die.transform().child(0).gameObject().name(), "child7");
    // Index 3 now holds child2, not child3, which is why the path lookups below expect "deep"
    // under child2.
    app.world().create("deep", &die.transform().child(3));
    EXPECT_NE(die.transform().find("child2/deep"), nullptr);
    EXPECT_EQ(die.transform().find("child3/deep"), nullptr);
}
