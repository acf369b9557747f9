// Anchors, pivots and offsets against the window, and the canvas scaler.
#include "ui_fixture.h"

using namespace engine;

namespace ui_test {
namespace {

void expectRect(const UiRect& got, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(got.min.x, min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, min.y, 1e-3f);
    EXPECT_NEAR(got.size.x, size.x, 1e-3f);
    EXPECT_NEAR(got.size.y, size.y, 1e-3f);
}

TEST_F(UiFixture, AnchorsFollowTheWindowInLandscapeAndPortrait) {
    GameObject& stretch = element("stretch", canvasObject, {0, 0});
    auto& s = *stretch.getComponent<RectTransform>();
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.setOffsetMin({10, 20});
    s.setOffsetMax({-30, -40});

    // Pinned to the upper-right corner by its own upper-right corner.
    GameObject& corner = element("corner", canvasObject, {100, 50}, {-5, -5});
    auto& c = *corner.getComponent<RectTransform>();
    c.anchorMin = c.anchorMax = c.pivot = {1, 1};

    // Lower-left corner at the centre of the stretched parent.
    GameObject& inner = element("inner", stretch, {20, 20});
    inner.getComponent<RectTransform>()->pivot = {0, 0};

    // The rectangle is laid out; z, rotation and scale stay the Transform's.
    inner.transform().setLocalPosition({999, 999, 7});
    inner.transform().setLocalScale({2, 2, 2});

    struct Case {
        int w, h;
        glm::vec2 stretchMin, stretchSize, cornerMin, innerMin;
    };
    // The default scaler blends width and height evenly: at both sizes one canvas
    // unit is one pixel (720/1280 and 1280/720 cancel out).
    for (const Case& k : {Case{1280, 720, {10, 20}, {1240, 660}, {1175, 665}, {630, 350}},
                          Case{720, 1280, {10, 20}, {680, 1220}, {615, 1225}, {350, 630}}}) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
        app.input().setScreenSize(k.w, k.h);
        app.ui().layout();
        expectRect(s.screenRect(), k.stretchMin, k.stretchSize);
        expectRect(c.screenRect(), k.cornerMin, {100, 50});
        expectRect(inner.getComponent<RectTransform>()->screenRect(), k.innerMin, {40, 40});
        EXPECT_FLOAT_EQ(inner.transform().localPosition().z, 7);
    }
    EXPECT_FLOAT_EQ(s.offsetMin().x, 10);
    EXPECT_FLOAT_EQ(s.offsetMax().y, -40);
}

TEST_F(UiFixture, ScalerMatchesWidthOrHeight) {
    auto& canvas = *canvasObject.getComponent<Canvas>();
    GameObject& box = element("box", canvasObject, {128, 72});
    app.input().setScreenSize(720, 1280);
    struct Case {
        float match, scale;
    };
    for (const Case& k : {Case{0.0f, 720.0f / 1280.0f}, Case{1.0f, 1280.0f / 720.0f}}) {
        canvas.matchWidthOrHeight = k.match;
        app.ui().layout();
        EXPECT_NEAR(canvas.pixelScale(), k.scale, 1e-5f);
        const UiRect r = box.getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.size.x, 128 * k.scale, 1e-3f);
        EXPECT_NEAR(r.center().x, 360, 1e-3f);
        EXPECT_NEAR(r.center().y, 640, 1e-3f);
    }
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2;
    app.ui().layout();
    EXPECT_NEAR(box.getComponent<RectTransform>()->screenRect().size.y, 144, 1e-3f);
}

} // namespace
} // namespace ui_test
