// The real die: its initial roles, RandRot for every face, and the back-letter rule.
#include "cube_fixture.h"

namespace cube_test {
namespace {

using lexidice::FaceRoles;

// The world rotation of a letter that reads upright to the player: the identity, with w first.
const glm::quat kUpright{1, 0, 0, 0};

// The roles read front, back, left, right, top, bottom.
TEST_F(CubeScreen, InitialPoseShowsFace2WithEveryLetterSetUp) {
    EXPECT_EQ(rolesOf(0, 0), (FaceRoles{2, 4, 5, 6, 1, 3}));
    EXPECT_EQ(front(1, 0), 'E');
    EXPECT_EQ(front(3, 3), 'E');
    EXPECT_EQ(mcr->roles.fface, 2);
    // The front letter is drawn upright facing the player.
    EXPECT_TRUE(sameRotation(lexidice::dieFace(die(0, 0), 2)->rotation(), kUpright));
}

TEST_F(CubeScreen, RandRotBringsEachFaceToTheFrontUprightAndKeepsTheAxisLetters) {
    for (int face = 1; face <= 6; ++face) {
        SCOPED_TRACE(::testing::Message() << "face " << face);
        // A fresh die for each face, so no earlier turn carries over: faces 1 to 4 use row 0, face
        // 5 uses (0, 1) and face 6 uses (1, 1).
        const int x = (face - 1) % 4, y = (face - 1) / 4;
        engine::GameObject& d = die(x, y);
        const bool vertical = face == 1 || face == 3;
        // The two faces the turn's axis passes through: left and right for a vertical turn, top
        // and bottom otherwise. Their letters must keep their world rotation.
        const int axisA = vertical ? 5 : 1, axisB = vertical ? 6 : 3;
        const glm::quat a = lexidice::dieFace(d, axisA)->rotation();
        const glm::quat b = lexidice::dieFace(d, axisB)->rotation();
        const glm::quat back = lexidice::dieFace(d, 4)->rotation();

        mcr->RandRot(x, y, face);

        EXPECT_EQ(rolesOf(x, y).fface, face);
        // For face 5 on die (0, 1) this is (0 + 4 + 35) % 26 = 13, the letter N.
        EXPECT_EQ(front(x, y), letterAt(x, y, face));
        EXPECT_TRUE(sameRotation(lexidice::dieFace(d, face)->rotation(), kUpright));
        if (face != 2) {
            EXPECT_TRUE(sameRotation(lexidice::dieFace(d, axisA)->rotation(), a));
            EXPECT_TRUE(sameRotation(lexidice::dieFace(d, axisB)->rotation(), b));
        }
        EXPECT_EQ((*cmgr->gs.isBack)(y, x), vertical);
        if (vertical) {
            // The back letter got its half turn about the view axis before the die moved.
            const glm::quat turned =
                glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)) * back;
            // The world turn RandRot made: the pose now times the inverse of the starting pose.
            // Applied after the half turn, it gives the back letter's expected rotation.
            const glm::quat moved =
                d.transform().rotation() * glm::inverse(engine::quatFromEuler({0, -270, 90}));
            EXPECT_TRUE(sameRotation(lexidice::dieFace(d, 4)->rotation(), moved * turned));
        }
    }
}

// Face 2 is already in front, and 0 and 7 are outside 1 to 6.
TEST_F(CubeScreen, RandRotWithFace2OrABadFaceLeavesTheDieAlone) {
    for (int face : {2, 0, 7}) {
        const glm::quat before = die(1, 1).transform().localRotation();
        mcr->RandRot(1, 1, face);
        EXPECT_TRUE(sameRotation(die(1, 1).transform().localRotation(), before)) << face;
        EXPECT_FALSE((*cmgr->gs.isBack)(1, 1)) << face;
    }
}

// The letter turns only when the flag differs from vertical, and the flag then equals vertical.
TEST_F(CubeScreen, BackLetterRuleTurnsOnceForVerticalAndUndoesForHorizontal) {
    struct Case {
        bool flag, vertical, turns, after;
    };
    const Case cases[] = {
        {false, true, true, true},
        {true, true, false, true},
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flag " << c.flag << ", vertical " << c.vertical);
        // The flags are indexed row first, so die (2, 3) has its flag at (3, 2).
        engine::GameObject& d = die(2, 3);
        (*cmgr->gs.isBack)(3, 2) = c.flag;
        const glm::quat before = lexidice::dieFace(d, 4)->rotation();
        mcr->applyBackLetterRule(d, {2, 3}, c.vertical);
        const glm::quat turned = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)) * before;
        // A missed or extra half turn gives a dot product near 0, far outside the tolerance around
        // 1.
        EXPECT_TRUE(sameRotation(lexidice::dieFace(d, 4)->rotation(), c.turns ? turned : before));
        EXPECT_EQ((*cmgr->gs.isBack)(3, 2), c.after);
        // Each case starts from the same letter pose.
        lexidice::dieFace(d, 4)->setRotation(before);
    }
}

} // namespace
} // namespace cube_test
