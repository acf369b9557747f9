#include "match/match_layout.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lexidice {

namespace {

// Tall windows: the band under the top bar (which ends at 0.88) holds the small map on the
// left and the side panel on the right; the field's view fills the rest of the width below.
constexpr float kBandBottom = 0.55f;
constexpr float kBandTop = 0.88f;
constexpr float kMapWidth = 0.4f;
// The shown button panel is 64 canvas units high: 0.09 of a wide window, 0.05 of a tall one.
constexpr float kPortraitPanelLift = 0.05f;

// The dialog: over the field's view, clear of the side panel (landscape: right of 0.75)
// or of the band with the map and the side panel (portrait: above 0.55).
constexpr glm::vec4 kLandscapeDialog{0.06f, 0.16f, 0.69f, 0.76f};
constexpr glm::vec4 kPortraitDialog{0.05f, 0.08f, 0.95f, 0.5f};

// Compact (a canvas laid out under a UI scale of 125 % or more): the top bar is half as deep
// again, and so are the bands and columns beside the field.
constexpr float kCompactBarBottom = 0.82f;
// Wide: the side panel fills the column under the top bar, right of 0.625; the small map takes
// the column on the left (its field framed across the column's width) and the field's view
// stands between them. The shown button panel lifts the
// view by 0.14, which is its height (the panel is sized to it, see fitButtonPanel).
constexpr float kCompactSideLeft = 0.625f;
constexpr glm::vec4 kCompactLandscapeMap{0.0f, 0.0f, 0.2f, kCompactBarBottom};
constexpr float kCompactLandscapeLift = 0.14f;
// Tall: the band with the map and the side panel runs from 0.45 up to the top bar; the map keeps
// 0.36 of the width.
constexpr float kCompactBandBottom = 0.45f;
constexpr float kCompactMapWidth = 0.36f;
constexpr float kCompactPortraitLift = 0.08f;
// The dialog is modal, so while compact it may stand over the small map too (wide) to keep room
// for its grown buttons; it stays clear of the side panel and the top bar.
constexpr glm::vec4 kCompactLandscapeDialog{0.02f, 0.04f, 0.61f, 0.8f};
constexpr glm::vec4 kCompactPortraitDialog{0.04f, 0.04f, 0.96f, 0.44f};

float degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

engine::RectTransform* rectOf(engine::App& app, const char* name) {
    engine::GameObject* o = app.world().findIncludingInactive(name);
    return o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
}

engine::Camera* cameraOf(engine::App& app, const char* name) {
    engine::GameObject* o = app.world().findIncludingInactive(name);
    return o != nullptr ? o->getComponent<engine::Camera>() : nullptr;
}

} // namespace

ScreenShape screenShapeOf(glm::vec2 screen) {
    return screen.y > screen.x ? ScreenShape::Portrait : ScreenShape::Landscape;
}

glm::vec4 mainViewport(ScreenShape shape, bool panelShown, bool compact) {
    if (compact) {
        if (shape == ScreenShape::Landscape) {
            const float x = kCompactLandscapeMap.z;
            const float y = panelShown ? kCompactLandscapeLift : 0.0f;
            return {x, y, kCompactSideLeft - x, kCompactBarBottom - y};
        }
        const float y = panelShown ? kCompactPortraitLift : 0.0f;
        return {0.0f, y, 1.0f, kCompactBandBottom - y};
    }
    if (shape == ScreenShape::Landscape) {
        return panelShown ? glm::vec4{0.0f, 0.09f, 0.75f, 0.88f}
                          : glm::vec4{0.0f, 0.0f, 0.75f, 0.88f};
    }
    // Under a shown panel the view shrinks rather than slides under the side panel, so the
    // whole field stays in sight.
    return panelShown ? glm::vec4{0.0f, kPortraitPanelLift, 1.0f, kBandBottom - kPortraitPanelLift}
                      : glm::vec4{0.0f, 0.0f, 1.0f, kBandBottom};
}

glm::vec4 mapViewport(ScreenShape shape, const glm::vec4& landscape, bool compact) {
    if (compact) {
        return shape == ScreenShape::Landscape
                   ? kCompactLandscapeMap
                   : glm::vec4{0.0f, kCompactBandBottom, kCompactMapWidth,
                               kCompactBarBottom - kCompactBandBottom};
    }
    if (shape == ScreenShape::Landscape) {
        return landscape;
    }
    return {0.0f, kBandBottom, kMapWidth, kBandTop - kBandBottom};
}

glm::vec4 topBarAnchors(bool compact) {
    return {0.0f, compact ? kCompactBarBottom : kBandTop, 1.0f, 1.0f};
}

glm::vec4 sidePanelAnchors(ScreenShape shape, const glm::vec4& landscape, bool compact) {
    if (compact) {
        return shape == ScreenShape::Landscape
                   ? glm::vec4{kCompactSideLeft, 0.0f, 1.0f, kCompactBarBottom}
                   : glm::vec4{kCompactMapWidth, kCompactBandBottom, 1.0f, kCompactBarBottom};
    }
    if (shape == ScreenShape::Landscape) {
        return landscape;
    }
    return {kMapWidth, kBandBottom, 1.0f, kBandTop};
}

glm::vec2 buttonPanelAnchor(ScreenShape shape, const glm::vec2& landscape, bool compact) {
    if (compact && shape == ScreenShape::Landscape) {
        return {kCompactSideLeft, 0.0f};
    }
    return shape == ScreenShape::Landscape ? landscape : glm::vec2{1.0f, 0.0f};
}

glm::vec4 dialogAnchors(ScreenShape shape, bool compact) {
    if (compact) {
        return shape == ScreenShape::Landscape ? kCompactLandscapeDialog : kCompactPortraitDialog;
    }
    return shape == ScreenShape::Landscape ? kLandscapeDialog : kPortraitDialog;
}

glm::vec4 wordListAnchors(ScreenShape shape, bool compact) {
    if (compact) {
        return shape == ScreenShape::Landscape
                   ? glm::vec4{kCompactSideLeft + 0.005f, 0.01f, 0.995f, kCompactBarBottom - 0.01f}
                   : glm::vec4{0.02f, kCompactBandBottom, 0.98f, kCompactBarBottom};
    }
    return shape == ScreenShape::Landscape ? glm::vec4{0.755f, 0.01f, 0.995f, 0.87f}
                                           : glm::vec4{0.02f, kBandBottom, 0.98f, kBandTop};
}

glm::vec2 layoutBand(const engine::App& app, bool keepBannerFree) {
    if (!keepBannerFree) {
        return {0.0f, 1.0f};
    }
    const engine::Banner& banner = app.banner();
    const float strip = std::clamp(banner.screenFraction(), 0.0f, 1.0f);
    return banner.top ? glm::vec2{0.0f, 1.0f - strip} : glm::vec2{strip, 1.0f};
}

glm::vec4 intoBand(const glm::vec4& viewport, glm::vec2 band) {
    const float height = band.y - band.x;
    return {viewport.x, band.x + viewport.y * height, viewport.z, viewport.w * height};
}

glm::vec4 mainViewportNow(engine::App& app, bool panelShown) {
    const ScreenShape shape =
        screenShapeOf({app.input().screenWidth(), app.input().screenHeight()});
    engine::GameObject* canvas = app.world().findIncludingInactive("Canvas");
    const MatchLayout* layout = canvas != nullptr ? canvas->getComponent<MatchLayout>() : nullptr;
    const glm::vec2 band = layout != nullptr ? layout->band() : glm::vec2{0.0f, 1.0f};
    const bool compact = layout != nullptr && layout->compact();
    return intoBand(mainViewport(shape, panelShown, compact), band);
}

float fieldOfViewToFit(float fov, float aspect) {
    if (!(aspect > 0.0f) || aspect >= 1.0f) {
        return fov;
    }
    return degrees(2.0f * std::atan(std::tan(radians(fov) / 2.0f) / aspect));
}

void MatchLayout::start() {
    canvas_ = gameObject().getComponent<engine::Canvas>();
    topBar_ = rectOf(app(), "top_bar");
    mainCam_ = cameraOf(app(), "Main Camera");
    mapCam_ = cameraOf(app(), "small_map_camera");
    sidePanel_ = rectOf(app(), "side_panel");
    buttonPanel_ = rectOf(app(), "GPP");
    dialog_ = rectOf(app(), "svpanel");
    wordList_ = rectOf(app(), "wl_panel");
    if (canvas_ != nullptr) {
        keepBannerFree_ = canvas_->keepBannerFree;
    }
    if (mainCam_ != nullptr) {
        mainFov_ = mainCam_->fieldOfView;
    }
    if (mapCam_ != nullptr) {
        mapFov_ = mapCam_->fieldOfView;
        mapViewport_ = mapCam_->rect;
    }
    if (sidePanel_ != nullptr) {
        sidePanelAnchors_ = {sidePanel_->anchorMin, sidePanel_->anchorMax};
    }
    if (buttonPanel_ != nullptr) {
        buttonPanelAnchor_ = buttonPanel_->anchorMin;
        buttonPanelSize_ = buttonPanel_->sizeDelta;
    }
}

glm::vec2 MatchLayout::band() const {
    return layoutBand(app(), keepBannerFree_);
}

void MatchLayout::lateUpdate() {
    const glm::vec2 screen{app().input().screenWidth(), app().input().screenHeight()};
    const ScreenShape shape = screenShapeOf(screen);
    const bool compact = canvas_ != nullptr && engine::compactCanvas(*canvas_);
    if (applied_ != shape || compact_ != compact) {
        apply(shape, compact);
    }
    if (compact_) {
        fitButtonPanel();
    }
    // The viewports change with the window and with the button panel, so the fit follows
    // them every frame.
    if (mainCam_ != nullptr) {
        mainCam_->fieldOfView = fieldOfViewToFit(mainFov_, mainCam_->aspect());
    }
    if (mapCam_ != nullptr) {
        mapCam_->fieldOfView = fieldOfViewToFit(mapFov_, mapCam_->aspect());
    }
}

void MatchLayout::apply(ScreenShape shape, bool compact) {
    applied_ = shape;
    compact_ = compact;
    const glm::vec2 b = band();
    if (mainCam_ != nullptr) {
        // The panel is shown exactly when its view is lifted off the band's bottom edge.
        mainCam_->rect = intoBand(mainViewport(shape, mainCam_->rect.y > b.x + 1e-4f, compact), b);
    }
    if (mapCam_ != nullptr) {
        mapCam_->rect = intoBand(mapViewport(shape, mapViewport_, compact), b);
    }
    if (topBar_ != nullptr) {
        const glm::vec4 a = topBarAnchors(compact);
        topBar_->anchorMin = {a.x, a.y};
        topBar_->anchorMax = {a.z, a.w};
    }
    if (dialog_ != nullptr) {
        const glm::vec4 a = dialogAnchors(shape, compact);
        dialog_->anchorMin = {a.x, a.y};
        dialog_->anchorMax = {a.z, a.w};
    }
    if (wordList_ != nullptr) {
        const glm::vec4 a = wordListAnchors(shape, compact);
        wordList_->anchorMin = {a.x, a.y};
        wordList_->anchorMax = {a.z, a.w};
    }
    if (sidePanel_ != nullptr) {
        const glm::vec4 a = sidePanelAnchors(shape, sidePanelAnchors_, compact);
        sidePanel_->anchorMin = {a.x, a.y};
        sidePanel_->anchorMax = {a.z, a.w};
    }
    if (buttonPanel_ != nullptr) {
        const glm::vec2 a = buttonPanelAnchor(shape, buttonPanelAnchor_, compact);
        buttonPanel_->anchorMin = a;
        buttonPanel_->anchorMax = a;
        buttonPanel_->sizeDelta = buttonPanelSize_;
    }
}

void MatchLayout::fitButtonPanel() {
    if (buttonPanel_ == nullptr || canvas_ == nullptr || !applied_) {
        return;
    }
    // The panel spans the field's view and is exactly as high as the view's lift, so the view
    // and the panel meet whatever the window and the scale; its units follow the window, so
    // this follows it every frame.
    const engine::UiRect r = canvas_->rect();
    const glm::vec4 view = mainViewport(*applied_, true, true);
    buttonPanel_->sizeDelta = {view.z * r.size.x, view.y * r.size.y};
}

} // namespace lexidice
