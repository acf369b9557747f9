#include "shell/tall_layout.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "match/match_layout.h"

#include <nlohmann/json.hpp>

namespace lexidice {

namespace {

std::optional<glm::vec2> readVec2(engine::UiFields& f, const char* name) {
    if (f.get(name) == nullptr) {
        return std::nullopt;
    }
    glm::vec2 v{0.0f};
    f.read(name, v);
    return v;
}

std::optional<glm::vec3> readVec3(engine::UiFields& f, const char* name) {
    const nlohmann::json* v = f.get(name);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number()) {
        engine::UiFields::bad(name, "[x, y, z]");
    }
    return glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

} // namespace

void TallLayout::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    engine::UiFields f(fields);
    anchorMin = readVec2(f, "anchorMin");
    anchorMax = readVec2(f, "anchorMax");
    pivot = readVec2(f, "pivot");
    anchoredPosition = readVec2(f, "anchoredPosition");
    sizeDelta = readVec2(f, "sizeDelta");
    position = readVec3(f, "position");
    scale = readVec3(f, "scale");
    f.read("fitWidth", fitWidth);
    f.finish();
}

TallLayout::Arrangement TallLayout::read() const {
    Arrangement a;
    const engine::Transform& t = transform();
    a.position = t.localPosition();
    a.scale = t.localScale();
    if (const auto* rt = gameObject().getComponent<engine::RectTransform>()) {
        a.anchorMin = rt->anchorMin;
        a.anchorMax = rt->anchorMax;
        a.pivot = rt->pivot;
        a.anchoredPosition = rt->anchoredPosition;
        a.sizeDelta = rt->sizeDelta;
    }
    return a;
}

void TallLayout::apply(const Arrangement& a) {
    engine::Transform& t = transform();
    if (position || !tall_) {
        t.setLocalPosition(a.position);
    }
    if (scale || !tall_) {
        t.setLocalScale(a.scale);
    }
    if (auto* rt = gameObject().getComponent<engine::RectTransform>()) {
        rt->anchorMin = a.anchorMin;
        rt->anchorMax = a.anchorMax;
        rt->pivot = a.pivot;
        rt->anchoredPosition = a.anchoredPosition;
        rt->sizeDelta = a.sizeDelta;
    }
}

void TallLayout::start() {
    wide_ = read();
    if (const auto* cam = gameObject().getComponent<engine::Camera>()) {
        wideFov_ = cam->fieldOfView;
    }
}

void TallLayout::lateUpdate() {
    const glm::vec2 screen{app().input().screenWidth(), app().input().screenHeight()};
    const bool tall = screenShapeOf(screen) == ScreenShape::Portrait;
    if (tall != tall_) {
        tall_ = tall;
        Arrangement a = wide_;
        if (tall) {
            a.anchorMin = anchorMin.value_or(a.anchorMin);
            a.anchorMax = anchorMax.value_or(a.anchorMax);
            a.pivot = pivot.value_or(a.pivot);
            a.anchoredPosition = anchoredPosition.value_or(a.anchoredPosition);
            a.sizeDelta = sizeDelta.value_or(a.sizeDelta);
            a.position = position.value_or(a.position);
            a.scale = scale.value_or(a.scale);
        }
        apply(a);
    }
    // The viewport follows the window, so the fit follows it every frame.
    if (auto* cam = gameObject().getComponent<engine::Camera>(); cam != nullptr && fitWidth) {
        cam->fieldOfView = fieldOfViewToFit(wideFov_, cam->aspect());
    }
}

} // namespace lexidice
