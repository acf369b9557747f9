/*
 * Checks the lookup from a cube face's number to its caption and scene path: faces 1 to 6 each
 * give their own pair, and the numbers 0, 7 and -1 outside that range give an empty result.
 */
#include "cube/menu_faces.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuFaces, EachFaceNamesItsScreen) {
    struct Case {
        int face;
        const char* caption;
        const char* screen;
    };
    const Case cases[] = {
        {1, "ABOUT", "Scenes/about"},       {2, "SINGLEPLAYER", "Scenes/spmenu"},
        {3, "HELP", "Scenes/help"},         {4, "ACHIEVEMENTS", "Scenes/achievements"},
        {5, "SETTINGS", "Scenes/settings"}, {6, "MULTIPLAYER", "Scenes/mpmenu"},
    };
    for (const Case& c : cases) {
        const auto face = lexidice::menuFace(c.face);
        ASSERT_TRUE(face) << c.face;
        EXPECT_EQ(face->caption, c.caption);
        EXPECT_EQ(face->screen, c.screen);
    }
    for (int outside : {0, 7, -1}) {
        EXPECT_FALSE(lexidice::menuFace(outside)) << outside;
    }
}

} // namespace
