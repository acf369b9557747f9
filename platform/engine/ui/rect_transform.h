// RectTransform: the rectangle of a UI element inside its parent's rectangle,
// given by anchors (fractions of the parent), a pivot (fraction of itself) and
// offsets in canvas units. The UI layout writes the element's local x and y from
// it; z, rotation and scale stay the Transform's, so an element turned 90° about
// y stands edge-on to the viewer.
//
// World space of a screen canvas is screen pixels with the origin at the lower
// left (the canvas places and scales itself so), so world corners are what the
// player sees.
#pragma once

#include "engine/component.h"
#include "ui_rect.h"

#include <array>
#include <glm/glm.hpp>
#include <optional>

namespace engine {

class Canvas;

class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    /// The pivot's offset from the anchors' reference point, canvas units.
    glm::vec2 anchoredPosition{0.0f};
    /// Size beyond the anchors' span, canvas units (the whole size for fixed anchors).
    glm::vec2 sizeDelta{100.0f, 100.0f};
    /// Drawn turned past edge-on about its vertical axis, the element and what it holds show
    /// their content the right way round instead of mirrored (a card spinning in place).
    bool readableBack = false;

    /// The lower-left corner's offset from the lower-left anchor.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// The upper-right corner's offset from the upper-right anchor.
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    /// Moves the lower-left corner only; the upper-right one stays.
    void setOffsetMin(const glm::vec2& value);
    /// Moves the upper-right corner only; the lower-left one stays.
    void setOffsetMax(const glm::vec2& value);

    /// The rectangle in the element's own space (the pivot at the origin), canvas units.
    UiRect rect() const;
    /// The local position (x, y) that the layout gives the pivot in the parent's space.
    glm::vec2 layoutPosition() const;
    /// Writes layoutPosition() into the Transform; z, rotation and scale stay.
    void applyLayout();

    /// The parent's RectTransform, null at the top of a UI tree.
    RectTransform* parentRect() const;
    /// The nearest Canvas at or above this element; null outside any canvas.
    Canvas* canvas() const;

    /// Corners in world space (screen pixels, z towards the inside of the screen):
    /// lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> worldCorners() const;
    /// The screen-space bounds of the projected corners.
    UiRect screenRect() const;
    /// The screen pixel at the rectangle's centre.
    glm::vec2 screenCenter() const;
    /// Whether the front side shows: not edge-on, not turned away.
    bool facesViewer() const;
    /// The point of this element's plane under a screen pixel, in its own space;
    /// null when the element does not face the viewer.
    std::optional<glm::vec2> screenToLocal(const glm::vec2& screen) const;
    /// The rectangle holds the screen pixel and faces the viewer.
    bool containsScreenPoint(const glm::vec2& screen) const;

    void load(const nlohmann::json& fields, LoadContext& context) override;
};

} // namespace engine
