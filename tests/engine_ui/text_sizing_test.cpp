// The player's UI scale on texts: each grows by the scale as far as its rectangle holds it and
// never below what the screen gives; on a canvas that follows the scale the whole tree grows
// instead, texts with their boxes.
#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scale.h"
#include "ui_fixture.h"

using namespace engine;

namespace ui_test {
namespace {

TEST_F(UiFixture, TextsGrowByTheChosenScaleWithinTheirRectangle) {
    Text& fixed = element("fixed", canvasObject, {200, 60}).addComponent<Text>();
    fixed.fontSize = 34;
    Text& fitted = element("fitted", canvasObject, {200, 60}).addComponent<Text>();
    fitted.bestFit = true;
    fitted.minSize = 12;
    fitted.maxSize = 30;
    struct Case {
        int stored;
        float fixedMax, fittedMax;
    };
    for (const Case& c : {Case{100, 34, 30}, Case{125, 42.5f, 37.5f}, Case{150, 51, 45},
                          // A hand-edited preferences file with a scale not offered reads as 100.
                          Case{175, 34, 30}, Case{-3, 34, 30}}) {
        SCOPED_TRACE(c.stored);
        app.prefs().setInt(kUiScaleKey, c.stored);
        const TextSizing f = fixed.sizing();
        const TextSizing b = fitted.sizing();
        const bool scaled = c.fixedMax > 34;
        EXPECT_EQ(f.bestFit, scaled) << "a fixed size fits only when it may grow";
        EXPECT_FLOAT_EQ(f.keepLinesOf, scaled ? 34 : 0) << "on as many lines as at 34";
        EXPECT_FLOAT_EQ(b.keepLinesOf, c.fittedMax > 30 ? 30 : 0);
        EXPECT_FLOAT_EQ(scaled ? f.maxSize : f.fontSize, c.fixedMax);
        if (scaled) {
            EXPECT_FLOAT_EQ(f.minSize, 34) << "never smaller than the screen's size";
        }
        EXPECT_TRUE(b.bestFit);
        EXPECT_FLOAT_EQ(b.minSize, 12);
        EXPECT_FLOAT_EQ(b.maxSize, c.fittedMax);
    }
}

TEST_F(UiFixture, ACanvasThatFollowsTheScaleGrowsItsTreeOnceAndItsTextsNotAgain) {
    auto& canvas = *canvasObject.getComponent<Canvas>();
    canvas.followsUiScale = true;
    GameObject& box = element("box", canvasObject, {200, 60});
    GameObject& inner = element("inner", box, {50, 20});
    Text& label = inner.addComponent<Text>();
    label.fontSize = 34;
    // A canvas nested in the tree follows its root, whatever its own flag says.
    GameObject& nested = element("nested", canvasObject, {100, 40});
    nested.addComponent<Canvas>();
    Text& nestedLabel = element("nested_label", nested, {100, 40}).addComponent<Text>();
    nestedLabel.fontSize = 20;
    app.input().setScreenSize(1280, 720);
    for (const auto& [stored, scale] : {std::pair{100, 1.0f}, {125, 1.25f}, {150, 1.5f}}) {
        SCOPED_TRACE(stored);
        app.prefs().setInt(kUiScaleKey, stored);
        app.ui().layout();
        EXPECT_NEAR(canvas.pixelScale(), scale, 1e-5f);
        EXPECT_NEAR(canvas.size().x, 1280 / scale, 1e-2f) << "a smaller window to lay out in";
        const UiRect b = box.getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(b.size.x, 200 * scale, 1e-3f);
        EXPECT_NEAR(b.center().x, 640, 1e-3f) << "still centred in the window";
        EXPECT_NEAR(inner.getComponent<RectTransform>()->screenRect().size.y, 20 * scale, 1e-3f)
            << "a nested box grows once, not once per level";
        EXPECT_FALSE(label.sizing().bestFit);
        EXPECT_FLOAT_EQ(label.sizing().fontSize, 34) << "the canvas grows it already";
        EXPECT_FLOAT_EQ(nestedLabel.sizing().fontSize, 20);
        EXPECT_NEAR(nested.getComponent<Canvas>()->pixelScale(), scale, 1e-5f);
    }
    // A fixed pixel size grows by the scale too; a canvas that does not follow keeps its units.
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2;
    app.ui().layout();
    EXPECT_NEAR(box.getComponent<RectTransform>()->screenRect().size.y, 180, 1e-3f);
    canvas.followsUiScale = false;
    app.ui().layout();
    EXPECT_NEAR(box.getComponent<RectTransform>()->screenRect().size.y, 120, 1e-3f);
    EXPECT_FLOAT_EQ(label.sizing().maxSize, 51) << "back to growing the text alone";
}

TEST(UiScale, OnlyTheOfferedScalesAreStored) {
    testing_support::TempDir dir;
    Log log;
    Prefs prefs(dir.path() / "prefs.json", log);
    EXPECT_EQ(uiScalePercent(prefs), 100) << "100 % by default";
    for (const int percent : kUiScalePercents) {
        setUiScalePercent(prefs, percent);
        EXPECT_EQ(uiScalePercent(prefs), percent);
    }
    setUiScalePercent(prefs, 300);
    EXPECT_EQ(prefs.getInt(kUiScaleKey), 100);
    EXPECT_FLOAT_EQ(uiScale(prefs), 1.0f);
}

} // namespace
} // namespace ui_test
