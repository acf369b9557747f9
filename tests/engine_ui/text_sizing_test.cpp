// The player's UI scale on texts: each grows by the scale as far as its rectangle holds it and
// never below what the screen gives.
#include "engine/prefs.h"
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
