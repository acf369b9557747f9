// Canvas: the root of a screen-space UI tree. It covers the whole window and
// scales its tree from a reference resolution, so a screen designed for
// 1280×720 keeps its proportions at other window sizes. Canvases draw in
// sorting order (higher on top), then in the order they appear in the world.
// A Canvas inside another canvas's tree is part of that tree.
#pragma once

#include "engine/component.h"
#include "ui_rect.h"

#include <glm/glm.hpp>

namespace engine {

enum class CanvasScaleMode {
    /// One canvas unit is `scaleFactor` pixels whatever the window size.
    ConstantPixelSize,
    /// Scales so that the reference resolution fits, weighing width against height.
    ScaleWithScreenSize,
};

class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";

    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    /// 0 scales by the width, 1 by the height, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    /// For ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1.0f;
    /// The tree is laid out beside the advert banner's strip (engine::Banner), never under
    /// it: the strip's room is kept whether or not a banner shows, so nothing moves when
    /// one arrives.
    bool keepBannerFree = false;
    /// On a root canvas: the tree lays out under the player's UI scale (ui_scale.h). Its units
    /// grow by the scale, so controls, boxes and texts grow together and the tree sees a
    /// window that many times smaller; its texts then take no growth of their own
    /// (Text::sizing). Off, only the tree's texts grow, within their boxes.
    bool followsUiScale = false;
    /// On a root canvas that follows the UI scale: compact exactly when the scale is above
    /// 100 %, whatever the window (see compactCanvas), for a screen whose layout at 100 % must
    /// hold in every window.
    bool compactWhenScaled = false;

    /// No Canvas above it: it lays out against the window.
    bool isRoot() const;
    /// The root canvas of this one's tree (itself when it is a root).
    const Canvas& rootCanvas() const;
    /// Pixels per canvas unit for the current window size, the UI scale included when the
    /// root canvas follows it.
    float pixelScale() const;
    /// Whether this canvas's tree lays out under the UI scale (its root's followsUiScale).
    bool scalesWithUi() const;
    /// The window in canvas units.
    glm::vec2 size() const;
    /// Places the canvas over the window: world position at the window's centre,
    /// no rotation, scaled to pixelScale().
    void applyLayout();

    /// The window in the canvas's own space (centred on its position), canvas units; on a
    /// root canvas that keeps the banner free, the window without the banner's strip.
    UiRect rect() const;

    void load(const nlohmann::json& fields, LoadContext& context) override;
};

/// How much of its design's shorter side a canvas that follows the UI scale may lose before its
/// screen turns compact (its controls take other arrangements for the smaller room).
inline constexpr float kCompactShare = 0.9f;

/// Whether `canvas`'s tree lays out smaller than its design (see kCompactShare); on a root that
/// is compactWhenScaled, whether the UI scale is above 100 %.
bool compactCanvas(const Canvas& canvas);

} // namespace engine
