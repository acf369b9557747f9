// The colour-blind palette: the six lobby colours take their Okabe-Ito counterparts only when
// it is chosen, and other colours stay as they are.
#include "persistent/colour_palette.h"

#include <gtest/gtest.h>

namespace {

glm::vec4 rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

TEST(ColourPalette, PlayerColoursMapOnlyWithTheColourBlindPalette) {
    struct Case {
        glm::vec4 wire;
        glm::vec4 colourBlind;
    };
    const Case cases[] = {
        {{1, 0, 1, 1}, rgb(204, 121, 167)},                    // magenta: reddish purple
        {{1, 0, 0, 1}, rgb(213, 94, 0)},                       // red: vermillion
        {{0, 1, 1, 1}, rgb(86, 180, 233)},                     // cyan: sky blue
        {{0, 0, 1, 1}, rgb(0, 114, 178)},                      // blue
        {{0, 1, 0, 1}, rgb(0, 158, 115)},                      // green: bluish green
        {{1, 235 / 255.0f, 4 / 255.0f, 1}, rgb(240, 228, 66)}, // yellow
        {{1, 1, 1, 1}, {1, 1, 1, 1}},                          // white: no colour yet
        {{0.3f, 0.2f, 0.1f, 1}, {0.3f, 0.2f, 0.1f, 1}},        // not a lobby colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wire.r << " " << c.wire.g << " " << c.wire.b);
        EXPECT_EQ(lexidice::shownPlayerColour(c.wire, false), c.wire);
        const glm::vec4 shown = lexidice::shownPlayerColour(c.wire, true);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(shown[i], c.colourBlind[i], 1e-6f) << i;
        }
    }
}

} // namespace
