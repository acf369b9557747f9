#include "match/match_layout.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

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

glm::vec4 mainViewport(ScreenShape shape, bool panelShown) {
    if (shape == ScreenShape::Landscape) {
        return panelShown ? glm::vec4{0.0f, 0.09f, 0.75f, 0.88f}
                          : glm::vec4{0.0f, 0.0f, 0.75f, 0.88f};
    }
    // Under a shown panel the view shrinks rather than slides under the side panel, so the
    // whole field stays in sight.
    return panelShown ? glm::vec4{0.0f, kPortraitPanelLift, 1.0f, kBandBottom - kPortraitPanelLift}
                      : glm::vec4{0.0f, 0.0f, 1.0f, kBandBottom};
}

glm::vec4 mapViewport(ScreenShape shape, const glm::vec4& landscape) {
    if (shape == ScreenShape::Landscape) {
        return landscape;
    }
    return {0.0f, kBandBottom, kMapWidth, kBandTop - kBandBottom};
}

glm::vec4 sidePanelAnchors(ScreenShape shape, const glm::vec4& landscape) {
    if (shape == ScreenShape::Landscape) {
        return landscape;
    }
    return {kMapWidth, kBandBottom, 1.0f, kBandTop};
}

glm::vec2 buttonPanelAnchor(ScreenShape shape, const glm::vec2& landscape) {
    return shape == ScreenShape::Landscape ? landscape : glm::vec2{1.0f, 0.0f};
}

float fieldOfViewToFit(float fov, float aspect) {
    if (!(aspect > 0.0f) || aspect >= 1.0f) {
        return fov;
    }
    return degrees(2.0f * std::atan(std::tan(radians(fov) / 2.0f) / aspect));
}

void MatchLayout::start() {
    mainCam_ = cameraOf(app(), "Main Camera");
    mapCam_ = cameraOf(app(), "small_map_camera");
    sidePanel_ = rectOf(app(), "side_panel");
    buttonPanel_ = rectOf(app(), "GPP");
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
    }
}

void MatchLayout::lateUpdate() {
    const glm::vec2 screen{app().input().screenWidth(), app().input().screenHeight()};
    const ScreenShape shape = screenShapeOf(screen);
    if (applied_ != shape) {
        apply(shape);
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

void MatchLayout::apply(ScreenShape shape) {
    applied_ = shape;
    if (mainCam_ != nullptr) {
        // The panel is shown exactly when its view is lifted off the bottom edge.
        mainCam_->rect = mainViewport(shape, mainCam_->rect.y > 0.0f);
    }
    if (mapCam_ != nullptr) {
        mapCam_->rect = mapViewport(shape, mapViewport_);
    }
    if (sidePanel_ != nullptr) {
        const glm::vec4 a = sidePanelAnchors(shape, sidePanelAnchors_);
        sidePanel_->anchorMin = {a.x, a.y};
        sidePanel_->anchorMax = {a.z, a.w};
    }
    if (buttonPanel_ != nullptr) {
        const glm::vec2 a = buttonPanelAnchor(shape, buttonPanelAnchor_);
        buttonPanel_->anchorMin = a;
        buttonPanel_->anchorMax = a;
    }
}

} // namespace lexidice
