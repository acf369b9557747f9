/*
 * Works out a UI element's rectangle from its anchors, pivot and offsets, and maps it to and from
 * the screen. rect() and layoutPosition() compute afresh from the fields at each call, and a
 * parent without a root canvas asks its own parent in turn. applyLayout() alone stores the result
 * in the Transform. The corner, facing and hit tests read the Transform, so after a field changes
 * they see the new size at the old place until applyLayout() has run.
 */
#include "rect_transform.h"

#include "canvas.h"
#include "engine/game_object.h"
#include "ui_fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Below this the front side is too close to edge-on to take a point: about 89.94°.
constexpr float kFacingLimit = 1e-3f;

} // namespace

// The size gives up what the corner moves, and the pivot shifts by the share that keeps
// offsetMax() unchanged. With pivot 0.5, size 100 and position 0, moving the offset from -50 to
// -30 gives size 80 and position 10, so the upper end stays at 50.
void RectTransform::setOffsetMin(const glm::vec2& value) {
    const glm::vec2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::setOffsetMax(const glm::vec2& value) {
    const glm::vec2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

namespace {

/// The rectangle an object gives its children: a root canvas's window, else its
/// own RectTransform's; null when it has neither.
std::optional<UiRect> containerRect(const GameObject& object) {
    // A root canvas is asked first, so its window wins over a RectTransform on the same object.
    if (const Canvas* c = object.getComponent<Canvas>(); c != nullptr && c->isRoot()) {
        return c->rect();
    }
    if (const auto* r = object.getComponent<RectTransform>()) {
        return r->rect();
    }
    return std::nullopt;
}

std::optional<UiRect> parentContainerRect(const Transform& t) {
    return t.parent() == nullptr ? std::nullopt : containerRect(t.parent()->gameObject());
}

} // namespace

UiRect RectTransform::rect() const {
    if (!attached()) {
        return {-pivot * sizeDelta, sizeDelta};
    }
    if (const Canvas* c = gameObject().getComponent<Canvas>(); c != nullptr && c->isRoot()) {
        return c->rect();
    }
    glm::vec2 size = sizeDelta;
    if (const auto parent = parentContainerRect(transform())) {
        // Anchors that are apart stretch the element with its parent: anchors 0 and 1 in a parent
        // 200 wide with sizeDelta -20 give 180. Equal anchors add nothing.
        size += (anchorMax - anchorMin) * parent->size;
    }
    return {-pivot * size, size};
}

glm::vec2 RectTransform::layoutPosition() const {
    const auto parent = attached() ? parentContainerRect(transform()) : std::nullopt;
    if (!parent) {
        return anchoredPosition;
    }
    const UiRect& p = *parent;
    const glm::vec2 lo = p.min + anchorMin * p.size;
    const glm::vec2 hi = p.min + anchorMax * p.size;
    // The reference point lies between the two anchors at the pivot's own fraction, so a stretched
    // element with pivot 0.5 is placed from the middle of its anchors' span.
    return glm::mix(lo, hi, pivot) + anchoredPosition;
}

void RectTransform::applyLayout() {
    const glm::vec2 xy = layoutPosition();
    const float z = transform().localPosition().z;
    transform().setLocalPosition({xy.x, xy.y, z});
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent == nullptr ? nullptr : parent->gameObject().getComponent<RectTransform>();
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    auto world = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(lo.x, lo.y), world(lo.x, hi.y), world(hi.x, hi.y), world(hi.x, lo.y)};
}

UiRect RectTransform::screenRect() const {
    const auto corners = worldCorners();
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    // All four corners are compared, since a turn or a negative scale can make any of them the
    // lowest or leftmost.
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo, hi - lo};
}

glm::vec2 RectTransform::screenCenter() const {
    return glm::vec2(transform().transformPoint(glm::vec3(rect().center(), 0.0f)));
}

bool RectTransform::facesViewer() const {
    // The viewer looks along +z; the front of an unturned element faces it.
    return (transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f)).z > kFacingLimit;
}

std::optional<glm::vec2> RectTransform::screenToLocal(const glm::vec2& screen) const {
    if (!facesViewer()) {
        return std::nullopt;
    }
    // The screen is an orthographic view along z: solve o + u·a + v·b = screen in x and y.
    const glm::mat4 m = transform().localToWorldMatrix();
    // The matrix columns are the element's x axis, y axis and origin as they appear on the screen.
    const glm::vec2 a(m[0]);
    const glm::vec2 b(m[1]);
    const glm::vec2 d = screen - glm::vec2(m[3]);
    const float det = a.x * b.y - a.y * b.x;
    // The facing test looks at rotation only, so a zero scale gets this far and would divide by
    // zero below.
    if (std::abs(det) <= 1e-12f) {
        return std::nullopt; // scaled to nothing
    }
    // Cramer's rule: with a = (2, 0), b = (0, 2) and d = (10, 6), det is 4 and the local point is
    // (5, 3).
    return glm::vec2((d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det);
}

// The test runs in the element's own space, so a turned element is hit by its true shape and not
// by the wider bounds of screenRect().
bool RectTransform::containsScreenPoint(const glm::vec2& screen) const {
    const auto local = screenToLocal(screen);
    return local && rect().contains(*local);
}

void RectTransform::load(const nlohmann::json& json, LoadContext& /*context*/) {
    UiFields f(json);
    f.read("anchorMin", anchorMin);
    f.read("anchorMax", anchorMax);
    f.read("pivot", pivot);
    f.read("anchoredPosition", anchoredPosition);
    f.read("sizeDelta", sizeDelta);
    f.read("readableBack", readableBack);
    // Offsets come last: they are edits of the values above.
    glm::vec2 offset{0.0f};
    // An absent offset must be skipped, not applied as zero, which would pull the corner onto its
    // anchor.
    if (f.get("offsetMin") != nullptr) {
        f.read("offsetMin", offset);
        setOffsetMin(offset);
    }
    // Each setter leaves the other corner alone, so when both offsets are given both hold.
    if (f.get("offsetMax") != nullptr) {
        f.read("offsetMax", offset);
        setOffsetMax(offset);
    }
    f.finish();
}

} // namespace engine
