/*
 * Scrolls by moving the content's anchoredPosition against a viewport that stays put. Drags,
 * steps, scrolling to show a rectangle and setting a normalized position each become a shift in
 * the viewport's units, and moveContent() limits it, applies the layout and reports the new
 * position. Content bounds are in the space of the content's parent and are compared directly with
 * the viewport's rect(), so the two must share that space, as they do when the content is the
 * viewport's direct child.
 */
#include "scroll_rect.h"

#include "engine/game_object.h"
#include "engine/load_context.h"
#include "rect_transform.h"
#include "ui_fields.h"

#include <algorithm>

namespace engine {

namespace {

RectTransform* rectAt(const Transform& from, const std::string& path) {
    // An empty path means the scroll view's own object, which makes it its own viewport when no
    // viewport path is set. content() rules out an empty path first.
    const Transform* t = path.empty() ? &from : from.find(path);
    return t == nullptr ? nullptr : t->gameObject().getComponent<RectTransform>();
}

} // namespace

RectTransform* ScrollRect::content() const {
    return attached() && !contentPath.empty() ? rectAt(transform(), contentPath) : nullptr;
}

RectTransform* ScrollRect::viewport() const {
    return attached() ? rectAt(transform(), viewportPath) : nullptr;
}

std::optional<UiRect> ScrollRect::contentBounds() const {
    const RectTransform* c = content();
    if (c == nullptr || viewport() == nullptr) {
        return std::nullopt;
    }
    UiRect r = c->rect();
    // rect() has the pivot at its origin; adding the layout position moves it into the parent's
    // space.
    r.min += c->layoutPosition();
    return r;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const auto cb = contentBounds();
    if (!cb) {
        return glm::vec2(0.0f);
    }
    const UiRect vb = viewport()->rect();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cb->size[axis] - vb.size[axis];
        if (hidden > 0.0f) {
            // With the view's low edge at 0, its size 100 and content of 300, 200 is hidden: a
            // content low edge at 0 gives 0 (left or bottom), at -200 gives 1 (right or top). An
            // axis where nothing is hidden stays 0.
            out[axis] = std::clamp((vb.min[axis] - cb->min[axis]) / hidden, 0.0f, 1.0f);
        }
    }
    return out;
}

void ScrollRect::setNormalizedPosition(const glm::vec2& position) {
    const auto cb = contentBounds();
    if (!cb) {
        return;
    }
    const UiRect vb = viewport()->rect();
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cb->size[axis] - vb.size[axis];
        if (hidden > 0.0f) {
            const float t = std::clamp(position[axis], 0.0f, 1.0f);
            // The reverse of normalizedPosition(): with 200 hidden, 0.25 puts the low edge at -50.
            // The horizontal and vertical switches are not consulted here.
            delta[axis] = (vb.min[axis] - t * hidden) - cb->min[axis];
        }
    }
    moveContent(delta);
}

void ScrollRect::drag(const glm::vec2& fromScreen, const glm::vec2& toScreen) {
    const RectTransform* v = viewport();
    if (v == nullptr) {
        return;
    }
    // Both points go through the viewport's plane, so the content keeps pace with the pointer when
    // the canvas is scaled or the view is tilted.
    const auto from = v->screenToLocal(fromScreen);
    const auto to = v->screenToLocal(toScreen);
    if (from && to) {
        glm::vec2 delta = *to - *from;
        delta.x = horizontal ? delta.x : 0.0f;
        delta.y = vertical ? delta.y : 0.0f;
        moveContent(delta);
    }
}

bool ScrollRect::canScroll() const {
    const auto cb = contentBounds();
    if (!cb) {
        return false;
    }
    const glm::vec2 hidden = cb->size - viewport()->rect().size;
    return (horizontal && hidden.x > 0.5f) || (vertical && hidden.y > 0.5f);
}

void ScrollRect::scrollBy(const glm::vec2& viewports) {
    const RectTransform* v = viewport();
    if (v == nullptr) {
        return;
    }
    // Content moving left (up) shows its right (lower) part.
    const glm::vec2 size = v->rect().size;
    moveContent(
        {horizontal ? -viewports.x * size.x : 0.0f, vertical ? viewports.y * size.y : 0.0f});
}

void ScrollRect::scrollToShow(const UiRect& screen) {
    const RectTransform* v = viewport();
    if (v == nullptr) {
        return;
    }
    const UiRect view = v->screenRect();
    if (view.size.x <= 0.0f || view.size.y <= 0.0f) {
        return;
    }
    glm::vec2 pixels(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // The low edge is tested first, so a rectangle that sticks out at both ends is lined up by
        // its left or bottom edge.
        if (screen.min[axis] < view.min[axis]) {
            pixels[axis] = view.min[axis] - screen.min[axis];
        } else if (screen.max()[axis] > view.max()[axis]) {
            pixels[axis] = view.max()[axis] - screen.max()[axis];
        }
    }
    // The gap was measured in screen pixels but content moves in canvas units: 40 pixels are 20
    // units when 200 units cover 400 pixels.
    const glm::vec2 unitsPerPixel = v->rect().size / view.size;
    moveContent({horizontal ? pixels.x * unitsPerPixel.x : 0.0f,
                 vertical ? pixels.y * unitsPerPixel.y : 0.0f});
}

void ScrollRect::moveContent(glm::vec2 delta) {
    RectTransform* c = content();
    const auto cb = contentBounds();
    if (c == nullptr || !cb) {
        return;
    }
    const UiRect vb = viewport()->rect();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cb->size[axis] - vb.size[axis];
        if (hidden <= 0.0f) {
            delta[axis] = 0.0f;
            continue;
        }
        // The content's low edge stays within [view low − hidden, view low].
        const float lo = vb.min[axis] - hidden;
        const float hi = vb.min[axis];
        // Only the part of the shift that fits is kept: with limits -200 and 0, content at -190
        // asked to move by -30 moves by -10. Content already outside the limits is brought back,
        // even by a zero shift.
        delta[axis] = std::clamp(cb->min[axis] + delta[axis], lo, hi) - cb->min[axis];
    }
    // Pushing against an end changes nothing, so listeners aren't called.
    if (delta == glm::vec2(0.0f)) {
        return;
    }
    c->anchoredPosition += delta;
    // Runs before the listeners, so that they find the content's Transform already at its new
    // place.
    c->applyLayout();
    const glm::vec2 at = normalizedPosition();
    onValueChanged.invoke(nlohmann::json::array({at.x, at.y}));
}

void ScrollRect::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    f.read("horizontal", horizontal);
    f.read("vertical", vertical);
    f.read("content", contentPath);
    f.read("viewport", viewportPath);
    if (const nlohmann::json* b = f.get("onValueChanged")) {
        context.bind(onValueChanged, *b);
    }
    f.finish();
}

} // namespace engine
