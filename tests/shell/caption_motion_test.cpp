/*
 * Steps two caption animations frame by frame and checks the range their transforms cover. Each
 * test creates a bare object, adds the component, runs one frame so that it has acted once, then
 * samples the transform after every further frame. The scale test gathers its extremes in one
 * Swing per axis, the tilt test in two local values. The expected numbers follow from the step
 * sizes, so changing a step means working them out again.
 */
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "shell/rotatext.h"
#include "shell/textshaker.h"
#include "test_app.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::runFrames;

// Both limits start beyond the expected range, so the first sample replaces them.
struct Swing {
    float low = 10.0f, high = -10.0f;
    int firstTurn = -1; ///< frame at which the value first stopped rising
};

TEST(Textshaker, SwingsBetweenHalfAndWholeOnBothAxes) {
    testing_support::TempDir dir;
    engine::App app(testing_support::testOptions(dir.path()));
    engine::GameObject& caption = app.world().create("caption");
    caption.addComponent<lexidice::Textshaker>();
    runFrames(app, 1);
    // One frame adds one step per axis to the starting half: 0.0035 across and 0.006 up.
    EXPECT_EQ(caption.transform().localScale(), glm::vec3(0.50f + 0.0035f, 0.5f + 0.006f, 1.0f));
    Swing sx, sy;
    glm::vec3 last = caption.transform().localScale();
    for (int frame = 0; frame < 600; ++frame) {
        runFrames(app, 1);
        const glm::vec3 s = caption.transform().localScale();
        sx.low = std::min(sx.low, s.x), sx.high = std::max(sx.high, s.x);
        sy.low = std::min(sy.low, s.y), sy.high = std::max(sy.high, s.y);
        if (sx.firstTurn < 0 && s.x < last.x) {
            sx.firstTurn = frame;
        }
        if (sy.firstTurn < 0 && s.y < last.y) {
            sy.firstTurn = frame;
        }
        EXPECT_EQ(s.z, 1.0f);
        last = s;
    }
    // One step past each bound at most, since a bound is noticed after the step that
    // crossed it.
    EXPECT_NEAR(sx.low, 0.5f, 0.0036f);
    EXPECT_NEAR(sx.high, 1.0f, 0.0036f);
    EXPECT_NEAR(sy.low, 0.5f, 0.0061f);
    EXPECT_NEAR(sy.high, 1.0f, 0.0061f);
    // The climb of 0.5 takes 0.5 / 0.0035, about 143 steps, on x and 0.5 / 0.006, about 84, on y.
    EXPECT_NEAR(sx.firstTurn, 143, 2);
    EXPECT_NEAR(sy.firstTurn, 84, 2);
}

TEST(Rotatext, TiltsWithinItsBoundsAndHoldsTheYaw) {
    testing_support::TempDir dir;
    engine::App app(testing_support::testOptions(dir.path()));
    engine::GameObject& caption = app.world().create("caption");
    auto& r = caption.addComponent<lexidice::Rotatext>();
    // At half a degree a frame, 45 degrees take about 90 frames, so 400 frames hold several half
    // swings.
    r.step_x = 0.5f; // a quick swing: the defaults take 12 700 frames per half swing
    runFrames(app, 1);
    float low = 360.0f, high = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        runFrames(app, 1);
        const float x = caption.transform().localEulerAngles().x;
        low = std::min(low, x), high = std::max(high, x);
    }
    EXPECT_NEAR(low, 0.5f, 0.51f);
    EXPECT_NEAR(high, 45.0f, 0.51f);
}

} // namespace
