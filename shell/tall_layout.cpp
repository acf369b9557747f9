/*
 * Switches an object between arrangements by laying optional values over the one read at start.
 * load parses the replacement sets, start records the wide arrangement and the camera's angle, and
 * lateUpdate finds the current shape and rebuilds the arrangement when tall or compact has
 * changed. start must run before the first lateUpdate, because each rebuild begins from its record
 * and not from the object's current state; repeated switches therefore do not add up.
 */
#include "shell/tall_layout.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "match/match_layout.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace lexidice {

namespace {

// An absent field must come back as nullopt and not as zero, since zero would replace the value of
// the arrangement below.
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
    // Exactly three numbers are accepted: [1, 2] and [1, 2, "3"] are both reported as bad before
    // any element is converted.
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number()) {
        engine::UiFields::bad(name, "[x, y, z]");
    }
    return glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

// Serves the top-level fields and, through readObject, the two nested objects, so all three sets
// take the same names.
TallLayout::Values readValues(engine::UiFields& f) {
    TallLayout::Values v;
    v.anchorMin = readVec2(f, "anchorMin");
    v.anchorMax = readVec2(f, "anchorMax");
    v.pivot = readVec2(f, "pivot");
    v.anchoredPosition = readVec2(f, "anchoredPosition");
    v.sizeDelta = readVec2(f, "sizeDelta");
    v.position = readVec3(f, "position");
    v.scale = readVec3(f, "scale");
    return v;
}

template <typename T> void over(T& value, const std::optional<T>& replacement) {
    value = replacement.value_or(value);
}

} // namespace

void TallLayout::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    engine::UiFields f(fields);
    tallValues = readValues(f);
    const char* what = "an object of arrangement values";
    compactValues = f.readObject<Values>("compact", what, readValues);
    compactTallValues = f.readObject<Values>("compactTall", what, readValues);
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
    // What no arrangement names keeps what other code set on it, outside the wide arrangement
    // for a transform (the screen file's), at all times for anchors (a panel sliding in).
    const auto names = [this](auto field) {
        return (tallValues.*field).has_value() || (compactValues.*field).has_value() ||
               (compactTallValues.*field).has_value();
    };
    const bool wide = !(tall_ || compact_);
    engine::Transform& t = transform();
    if (wide || names(&Values::position)) {
        t.setLocalPosition(a.position);
    }
    if (wide || names(&Values::scale)) {
        t.setLocalScale(a.scale);
    }
    if (auto* rt = gameObject().getComponent<engine::RectTransform>()) {
        // Anchors and pivot are written as a group: naming one also writes the other two, from the
        // recorded or replaced values.
        if (names(&Values::anchorMin) || names(&Values::anchorMax) || names(&Values::pivot)) {
            rt->anchorMin = a.anchorMin;
            rt->anchorMax = a.anchorMax;
            rt->pivot = a.pivot;
        }
        rt->anchoredPosition = a.anchoredPosition;
        rt->sizeDelta = a.sizeDelta;
    }
}

void TallLayout::start() {
    // tall_ and compact_ are still false here, so the first lateUpdate leaves a wide, non-compact
    // object as it is and rearranges one in another shape.
    wide_ = read();
    if (const auto* cam = gameObject().getComponent<engine::Camera>()) {
        wideFov_ = cam->fieldOfView;
    }
}

void TallLayout::lateUpdate() {
    // A UI object goes by its canvas, which may lay out smaller than the window; anything else
    // (a camera, a 3D title) by the window.
    glm::vec2 shape{app().input().screenWidth(), app().input().screenHeight()};
    bool compact = false;
    if (const auto* rt = gameObject().getComponent<engine::RectTransform>()) {
        if (const engine::Canvas* canvas = rt->canvas()) {
            shape = canvas->rootCanvas().size();
            compact = engine::compactCanvas(*canvas);
        }
    }
    const bool tall = screenShapeOf(shape) == ScreenShape::Portrait;
    if (tall != tall_ || compact != compact_) {
        tall_ = tall;
        compact_ = compact;
        Arrangement a = wide_;
        const auto take = [&](const Values& v) {
            over(a.anchorMin, v.anchorMin);
            over(a.anchorMax, v.anchorMax);
            over(a.pivot, v.pivot);
            over(a.anchoredPosition, v.anchoredPosition);
            over(a.sizeDelta, v.sizeDelta);
            over(a.position, v.position);
            over(a.scale, v.scale);
        };
        // The later layer wins. With a wide scale of 1, a tall one of 0.8 and a compactTall one of
        // 0.6, a tall compact canvas gets 0.6; without the compactTall scale it gets 0.8.
        if (tall) {
            take(tallValues);
        }
        if (compact) {
            take(tall ? compactTallValues : compactValues);
        }
        apply(a);
    }
    // The viewport follows the window, so the fit follows it every frame.
    if (auto* cam = gameObject().getComponent<engine::Camera>(); cam != nullptr && fitWidth) {
        // Starts from the angle recorded at start, so one frame's fit is not fitted again in the
        // next.
        cam->fieldOfView = fieldOfViewToFit(wideFov_, cam->aspect());
    }
}

} // namespace lexidice
