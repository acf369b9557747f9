/*
 * Keeps one interface object's RectTransform at the place that fits the current role and the
 * canvas's room. The rectangle's own values, taken in awake(), are the base, and load() supplies
 * optional replacements. A role change through arrange() and a room change noticed in lateUpdate()
 * both end in apply(), which builds the place anew from that base, so repeated switches do not add
 * up.
 */
#include "net/client_layout.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "match/match_layout.h"

#include <nlohmann/json.hpp>

namespace lexidice {

namespace {

ClientLayout::Place readPlace(engine::UiFields& f) {
    ClientLayout::Place place;
    for (auto [name, out] : {std::pair{"anchoredPosition", &place.anchoredPosition},
                             std::pair{"sizeDelta", &place.sizeDelta}}) {
        // An absent key leaves the optional empty, which is not the same as a given (0, 0): that
        // one replaces the value below it.
        if (f.get(name) != nullptr) {
            glm::vec2 v{0.0f};
            f.read(name, v);
            *out = v;
        }
    }
    return place;
}

ClientLayout::Roles readRoles(engine::UiFields& f, const char* name) {
    return f.readObject<ClientLayout::Roles>(
        name, "an object with a host and a client place", [](engine::UiFields& roles) {
            const char* what = "an object with anchoredPosition and sizeDelta";
            return ClientLayout::Roles{
                roles.readObject<ClientLayout::Place>("host", what, readPlace),
                roles.readObject<ClientLayout::Place>("client", what, readPlace)};
        });
}

glm::vec2 over(glm::vec2 value, const std::optional<glm::vec2>& replacement) {
    return replacement.value_or(value);
}

} // namespace

void ClientLayout::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    engine::UiFields f(fields);
    client = readPlace(f);
    compact = readRoles(f, "compact");
    compactTall = readRoles(f, "compactTall");
    f.finish();
}

// Must run before the first apply(), which overwrites the rectangle and would otherwise write the
// zero defaults as the host's place.
void ClientLayout::awake() {
    if (const auto* rt = gameObject().getComponent<engine::RectTransform>()) {
        hostPosition_ = rt->anchoredPosition;
        hostSize_ = rt->sizeDelta;
    }
}

ClientLayout::Room ClientLayout::room() const {
    const auto* rt = gameObject().getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt == nullptr ? nullptr : rt->canvas();
    // Without a rectangle or a canvas the object counts as Design, so no compact values apply.
    if (canvas == nullptr || !engine::compactCanvas(*canvas)) {
        return Room::Design;
    }
    return screenShapeOf(canvas->rootCanvas().size()) == ScreenShape::Portrait ? Room::CompactTall
                                                                               : Room::Compact;
}

void ClientLayout::lateUpdate() {
    // A change of the canvas's room (the window, the text size) takes the role's place there.
    if (room() != room_) {
        apply();
    }
}

void ClientLayout::arrange(bool asClient) {
    client_ = asClient;
    apply();
}

void ClientLayout::apply() {
    // Remembering the room here keeps lateUpdate() from applying again until it changes.
    room_ = room();
    auto* rt = gameObject().getComponent<engine::RectTransform>();
    if (rt == nullptr) {
        return;
    }
    glm::vec2 position = hostPosition_;
    glm::vec2 size = hostSize_;
    if (client_) {
        position = over(position, client.anchoredPosition);
        size = over(size, client.sizeDelta);
    }
    // Compact values go on last and each field falls through alone: with a host size of (400,
    // 600), a client size of (400, 200) and a compact client place giving only a position, the
    // client keeps (400, 200) at the compact position.
    if (room_ != Room::Design) {
        const Roles& roles = room_ == Room::Compact ? compact : compactTall;
        const Place& place = client_ ? roles.client : roles.host;
        position = over(position, place.anchoredPosition);
        size = over(size, place.sizeDelta);
    }
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
}

} // namespace lexidice
