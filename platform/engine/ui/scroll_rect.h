// ScrollRect: a viewport that shows part of a larger content rectangle and
// scrolls it with pointer drags, horizontally and/or vertically. The content
// (a direct child of the viewport) is kept covering the viewport along an axis
// where it is larger; along an axis where it fits it does not move. Children
// outside the viewport take no clicks.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "ui_rect.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {

class RectTransform;

class ScrollRect : public ComponentOf<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";

    bool horizontal = true;
    bool vertical = true;
    /// Paths below this object; an empty viewport path means this object itself.
    std::string contentPath;
    std::string viewportPath;
    /// Fires with [x, y] (the normalized position) when the content moves.
    Event onValueChanged;

    RectTransform* content() const;
    RectTransform* viewport() const;

    /// 0 shows the content's left (bottom) edge, 1 its right (top) edge; an
    /// axis where the content fits reads 0.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(const glm::vec2& position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }

    /// Scrolls by a pointer movement between two screen pixels.
    void drag(const glm::vec2& fromScreen, const glm::vec2& toScreen);
    /// The content is larger than the viewport along an axis this view scrolls.
    bool canScroll() const;
    /// Scrolls by fractions of the viewport along each axis it scrolls: positive brings the
    /// content's right (lower) part into view, as the arrow keys do.
    void scrollBy(const glm::vec2& viewports);
    /// Scrolls as little as it takes to bring a screen rectangle (a child's) into the viewport.
    void scrollToShow(const UiRect& screen);

    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    /// The content's rectangle in the viewport's space, as the layout places it.
    std::optional<UiRect> contentBounds() const;
    /// Moves the content by `delta` (viewport units), limited per axis, and reports it.
    void moveContent(glm::vec2 delta);
};

} // namespace engine
