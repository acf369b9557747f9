/*
 * Fits a UI tree to the window by working out how many pixels one canvas unit covers. pixelScale
 * takes its settings from the topmost canvas, so nested canvases share one scale, and size, rect
 * and applyLayout build on it. Values are computed on each call; only the transform holds a
 * result, so applyLayout must run again after the window or the scale changes.
 */
#include "canvas.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "ui_fields.h"
#include "ui_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::vec2 screenSize(App& app) {
    const Input& input = app.input();
    // At least one pixel each way, so a window of zero size cannot break the logarithms and
    // divisions below.
    return {static_cast<float>(std::max(input.screenWidth(), 1)),
            static_cast<float>(std::max(input.screenHeight(), 1))};
}

} // namespace

bool Canvas::isRoot() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().getComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const Canvas* c = t->gameObject().getComponent<Canvas>()) {
            // The walk does not stop at the first match, so the last canvas found is the topmost.
            root = c;
        }
    }
    return *root;
}

bool Canvas::scalesWithUi() const {
    return rootCanvas().followsUiScale;
}

float Canvas::pixelScale() const {
    const Canvas& root = rootCanvas();
    const float player = root.followsUiScale && attached() ? uiScale(app().prefs()) : 1.0f;
    if (root.scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return (root.scaleFactor > 0.0f ? root.scaleFactor : 1.0f) * player;
    }
    const glm::vec2 screen = screenSize(app());
    const glm::vec2 ref = glm::max(root.referenceResolution, glm::vec2(1.0f));
    // Blending the logarithms keeps the blend fair: doubling the width weighs as
    // much as halving it.
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    const float match = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    // A 2560×720 window against 1280×720 has logarithms 1 and 0; at match 0.5 that gives 2^0.5,
    // about 1.41 pixels per unit.
    return std::exp2(logW + (logH - logW) * match) * player;
}

glm::vec2 Canvas::size() const {
    return screenSize(app()) / pixelScale();
}

void Canvas::applyLayout() {
    const glm::vec2 screen = screenSize(app());
    const float s = pixelScale();
    Transform& t = transform();
    t.setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 parentScale(1.0f);
    if (t.parent() != nullptr) {
        parentScale = t.parent()->lossyScale();
    }
    // Cancels the parent's scale so the world scale comes out as s: 2 under a parent scaled by 4
    // is stored as 0.5. A scale near zero cannot be inverted and is left alone.
    auto undo = [](float p) { return std::abs(p) > 1e-6f ? 1.0f / p : 1.0f; };
    t.setLocalScale({s * undo(parentScale.x), s * undo(parentScale.y), s * undo(parentScale.z)});
}

UiRect Canvas::rect() const {
    const glm::vec2 s = size();
    UiRect r{-0.5f * s, s};
    if (keepBannerFree && isRoot()) {
        const Banner& banner = app().banner();
        // For a height of 720 and a fraction of 0.1 the strip is 72 units. A bottom banner also
        // lifts the lower edge from -360 to -288; a top one just lowers the upper edge.
        const float strip = std::clamp(banner.screenFraction(), 0.0f, 1.0f) * s.y;
        r.size.y -= strip;
        if (!banner.top) {
            r.min.y += strip;
        }
    }
    return r;
}

void Canvas::load(const nlohmann::json& json, LoadContext& /*context*/) {
    UiFields f(json);
    f.read("sortingOrder", sortingOrder);
    f.readEnum("scaleMode", scaleMode,
               {{"constantPixelSize", CanvasScaleMode::ConstantPixelSize},
                {"scaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    f.read("referenceResolution", referenceResolution);
    f.read("matchWidthOrHeight", matchWidthOrHeight);
    f.read("scaleFactor", scaleFactor);
    f.read("keepBannerFree", keepBannerFree);
    f.read("followsUiScale", followsUiScale);
    f.read("compactWhenScaled", compactWhenScaled);
    f.finish();
}

bool compactCanvas(const Canvas& canvas) {
    const Canvas& root = canvas.rootCanvas();
    if (!root.scalesWithUi()) {
        return false;
    }
    if (root.compactWhenScaled) {
        return root.attached() && uiScale(root.app().prefs()) > 1.0f;
    }
    const glm::vec2 size = root.size();
    const glm::vec2 design = root.referenceResolution;
    // Shorter sides are compared, so orientation does not matter. A 1280×720 design turns compact
    // below 648 units; the same window at a UI scale of 1.25 offers 576.
    return std::min(size.x, size.y) < kCompactShare * std::min(design.x, design.y);
}

} // namespace engine
