// TallLayout on a canvas that follows the UI scale: the arrangement goes by the canvas's shape
// and size, compact values lie over the wide or tall ones, and going back restores what the
// arrangement it leaves had replaced.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_scale.h"
#include "engine/world.h"
#include "shell/tall_layout.h"
#include "shell_fixture.h"

#include <tuple>

using shell_testing::Game;

namespace {

// The order of the members matters: the game opens on dir, app and root refer into the game, and
// makeCanvas() adds components to root, so canvas has to come last.
class TallLayoutArrangements : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    Game game{dir.path()};
    engine::App& app = game.app();
    engine::GameObject& root = app.world().create("canvas_under_test");
    engine::Canvas& canvas = makeCanvas();

    engine::Canvas& makeCanvas() {
        root.addComponent<engine::RectTransform>();
        return root.addComponent<engine::Canvas>();
    }
};

TEST_F(TallLayoutArrangements, CompactValuesFollowTheScaleAndLeaveWhatNoArrangementNames) {
    canvas.followsUiScale = true;
    engine::GameObject& box = app.world().create("box", &root.transform());
    auto& rt = box.addComponent<engine::RectTransform>();
    rt.sizeDelta = {400, 60};
    rt.anchoredPosition = {100, 0};
    auto& layout = box.addComponent<lexidice::TallLayout>();
    // Each set names one property that the others leave alone, so the box shows which sets are in
    // force: size for tall, position for compact, scale for compact and tall together.
    layout.tallValues.sizeDelta = glm::vec2{300, 60};
    layout.compactValues.anchoredPosition = glm::vec2{10, 20};
    layout.compactTallValues.scale = glm::vec3{0.5f, 0.5f, 1.0f};
    // The layout meets the box with the values set above before the first case changes anything;
    // later cases expect those values back.
    game.run(R"({"frames": 1})");

    struct Case {
        int percent, w, h;
        bool tall, compact;
        glm::vec2 position, size;
        float scale;
    };
    // The cases share one box and run in order, each starting from what the last one left. In the
    // third, the window is tall and compact at once: the size 300x60 comes from the tall values
    // and the scale 0.5 from the compact tall ones, while the position returns to {100, 0} because
    // the compact values no longer apply.
    for (const Case& c : {
             Case{100, 1280, 720, false, false, {100, 0}, {400, 60}, 1.0f},
             Case{150, 1280, 720, false, true, {10, 20}, {400, 60}, 1.0f},
             Case{150, 720, 1280, true, true, {100, 0}, {300, 60}, 0.5f},
             // Back to a plain tall window, which names no scale: the screen's, not the compact
             // one.
             Case{100, 720, 1280, true, false, {100, 0}, {300, 60}, 1.0f},
             Case{125, 1280, 720, false, true, {10, 20}, {400, 60}, 1.0f},
             Case{100, 1280, 720, false, false, {100, 0}, {400, 60}, 1.0f},
         }) {
        SCOPED_TRACE(testing::Message() << c.percent << " % " << c.w << "x" << c.h);
        engine::setUiScalePercent(app.prefs(), c.percent);
        app.input().setScreenSize(c.w, c.h);
        // Code that slides the box moves its anchors; no arrangement names them, so they stay.
        rt.anchorMin = rt.anchorMax = {0.25f, 0.5f};
        game.run(R"({"frames": 1})");
        EXPECT_EQ(layout.tall(), c.tall);
        EXPECT_EQ(layout.compact(), c.compact);
        EXPECT_EQ(rt.anchoredPosition, c.position);
        EXPECT_EQ(rt.sizeDelta, c.size);
        EXPECT_FLOAT_EQ(box.transform().localScale().x, c.scale);
        EXPECT_EQ(rt.anchorMin, glm::vec2(0.25f, 0.5f));
    }
}

TEST_F(TallLayoutArrangements, ACanvasThatDoesNotFollowTheScaleIsNeverCompact) {
    engine::setUiScalePercent(app.prefs(), 150);
    // No frame runs between these checks, so compactCanvas() must answer from the current flag and
    // percentage, not from an earlier layout.
    EXPECT_FALSE(engine::compactCanvas(canvas));
    canvas.followsUiScale = true;
    EXPECT_TRUE(engine::compactCanvas(canvas));
    engine::setUiScalePercent(app.prefs(), 100);
    EXPECT_FALSE(engine::compactCanvas(canvas));
}

TEST_F(TallLayoutArrangements, ACanvasCompactWhenScaledGoesByTheScaleAloneNotTheWindow) {
    canvas.followsUiScale = true;
    // The first two cases tell the rules apart. At 100 % a window 540 wide is compact by its size
    // but not by scale; at 125 % a window of 1280x1024 is compact by scale but still has room
    // enough by size. In the last two, both rules agree.
    for (const auto& [percent, w, h, plain, whenScaled] :
         {std::tuple{100, 540, 1280, true, false}, std::tuple{125, 1280, 1024, false, true},
          std::tuple{150, 1280, 720, true, true}, std::tuple{100, 1280, 720, false, false}}) {
        SCOPED_TRACE(testing::Message() << percent << " % " << w << "x" << h);
        engine::setUiScalePercent(app.prefs(), percent);
        app.input().setScreenSize(w, h);
        // Set anew in each case, since the canvas is shared and the previous case left the flag
        // true.
        canvas.compactWhenScaled = false;
        EXPECT_EQ(engine::compactCanvas(canvas), plain);
        canvas.compactWhenScaled = true;
        EXPECT_EQ(engine::compactCanvas(canvas), whenScaled);
    }
}

} // namespace
