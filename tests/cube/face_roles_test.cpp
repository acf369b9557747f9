// Face roles against the face table for all 24 quarter-turn orientations, the table's
// invariants, angles reported a hair below 360°, and four quarter turns coming back round.
#include "cube/face_roles.h"
#include "engine/transform.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using lexidice::FaceRoles;
using lexidice::faceRolesOf;

// Angles are in degrees. Pitch 0 takes four yaws with four rolls, 16 rows; pitch 90 and 270 need
// only the four yaws each, 8 more, because rolls there would repeat poses already listed.
struct Row {
    glm::vec3 euler;
    FaceRoles roles; // front, back, left, right, top, bottom
};

// The 24 orientations: pitch, yaw, roll → front, back, left, right, top, bottom.
const std::array<Row, 24> kTable{{
    {{0, 0, 0}, {5, 6, 3, 1, 4, 2}},     {{0, 0, 90}, {5, 6, 4, 2, 1, 3}},
    {{0, 0, 180}, {5, 6, 1, 3, 2, 4}},   {{0, 0, 270}, {5, 6, 2, 4, 3, 1}},
    {{0, 90, 0}, {1, 3, 5, 6, 4, 2}},    {{0, 90, 90}, {2, 4, 5, 6, 1, 3}},
    {{0, 90, 180}, {3, 1, 5, 6, 2, 4}},  {{0, 90, 270}, {4, 2, 5, 6, 3, 1}},
    {{0, 180, 0}, {6, 5, 1, 3, 4, 2}},   {{0, 180, 90}, {6, 5, 2, 4, 1, 3}},
    {{0, 180, 180}, {6, 5, 3, 1, 2, 4}}, {{0, 180, 270}, {6, 5, 4, 2, 3, 1}},
    {{0, 270, 0}, {3, 1, 6, 5, 4, 2}},   {{0, 270, 90}, {4, 2, 6, 5, 1, 3}},
    {{0, 270, 180}, {1, 3, 6, 5, 2, 4}}, {{0, 270, 270}, {2, 4, 6, 5, 3, 1}},
    {{90, 0, 0}, {2, 4, 3, 1, 5, 6}},    {{90, 90, 0}, {1, 3, 2, 4, 5, 6}},
    {{90, 180, 0}, {4, 2, 1, 3, 5, 6}},  {{90, 270, 0}, {3, 1, 4, 2, 5, 6}},
    {{270, 0, 0}, {4, 2, 3, 1, 6, 5}},   {{270, 90, 0}, {1, 3, 4, 2, 6, 5}},
    {{270, 180, 0}, {2, 4, 1, 3, 6, 5}}, {{270, 270, 0}, {3, 1, 2, 4, 6, 5}},
}};

TEST(FaceRoles, MatchTheFaceTableAndItsInvariantsInAll24Orientations) {
    for (const Row& row : kTable) {
        SCOPED_TRACE(::testing::Message()
                     << "euler " << row.euler.x << " " << row.euler.y << " " << row.euler.z);
        const FaceRoles r = faceRolesOf(engine::quatFromEuler(row.euler));
        EXPECT_EQ(r, row.roles);

        // Sorting the six roles must give 1 to 6, which shows that no face is used twice and none
        // is left out.
        std::array<int, 6> all{r.fface, r.bface, r.lface, r.rface, r.tface, r.dface};
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(lexidice::oppositeFace(r.fface), r.bface);
        EXPECT_EQ(lexidice::oppositeFace(r.lface), r.rface);
        EXPECT_EQ(lexidice::oppositeFace(r.tface), r.dface);
        // Front cross top must point right. A mirrored set of roles, with left and right swapped,
        // would still pass the permutation and opposite-face checks, so this is the one that fixes
        // the handedness.
        const glm::vec3 right =
            glm::cross(lexidice::restDirection(r.fface), lexidice::restDirection(r.tface));
        EXPECT_EQ(right, lexidice::restDirection(r.rface));
    }
}

// Angles must go to the nearest quarter turn: 359.99 cut down to 270 would pick another row,
// whereas the expected roles are those of (0, 90, 0). The second pose, with yaw -270, equals yaw
// 90 and matches the row (0, 90, 90).
TEST(FaceRoles, AngleJustBelowAFullTurnCountsAsZero) {
    const FaceRoles r = faceRolesOf(engine::quatFromEuler({359.99f, 90.0f, 0.0f}));
    EXPECT_EQ(r, (FaceRoles{1, 3, 5, 6, 4, 2}));
    // The initial pose of every die.
    EXPECT_EQ(faceRolesOf(engine::quatFromEuler({0, -270, 90})), (FaceRoles{2, 4, 5, 6, 1, 3}));
}

TEST(FaceRoles, FourQuarterTurnsAboutEitherAxisReturnTheRoles) {
    for (const Row& row : kTable) {
        for (const glm::vec3 axis : {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)}) {
            glm::quat q = engine::quatFromEuler(row.euler);
            const FaceRoles start = faceRolesOf(q);
            const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), axis);
            FaceRoles seen[4];
            for (auto& s : seen) {
                // Multiplying on the left turns the die about the fixed axis of the field, not
                // about its own turned axis. The result is fed back unrounded, so the roles must
                // also survive the small errors of four products.
                q = quarter * q;
                s = faceRolesOf(q);
            }
            // One quarter turn must change the roles; without this check a function that gave the
            // same answer for any pose would pass the one below.
            EXPECT_NE(seen[0], start);
            EXPECT_EQ(seen[3], start);
        }
    }
}

} // namespace
