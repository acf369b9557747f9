/*
 * Keeps one number inside two bounds and mirrors it in the anchors of a fill and a handle. Changes
 * made in code and drags both end in set, which constrains, stores, redraws and then notifies;
 * loading stores the value directly. A drag takes the longer way round: point to fraction,
 * fraction to value, then set.
 */
#include "slider.h"

#include "engine/game_object.h"
#include "engine/load_context.h"
#include "rect_transform.h"
#include "ui_fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

} // namespace

float Slider::constrain(float v) const {
    // The bounds may be given in descending order, and std::clamp needs the lower one first.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    // Comparing after the constraint means that setting 5 on a 0 to 1 slider already at 1 neither
    // redraws nor notifies.
    const float next = constrain(v);
    if (next == value_) {
        return;
    }
    // Stored and drawn before the event fires, so a listener that reads the slider back sees the
    // new value.
    value_ = next;
    updateVisuals();
    if (notify) {
        onValueChanged.invoke(nlohmann::json::array({value_}));
    }
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
    // set returns early when the value stands, yet its fraction may have moved: with value 1 and
    // minimum 0, raising the maximum from 1 to 2 takes the fill from full to half.
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below. Descending bounds work, as both differences are
    // negative: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    if (min_ == max_) {
        return 0.0f;
    }
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * t);
}

void Slider::dragTo(const glm::vec2& local) {
    if (!attached()) {
        return;
    }
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    const UiRect r = rt->rect();
    const int axis = vertical(direction) ? 1 : 0;
    if (r.size[axis] <= 0.0f) {
        return;
    }
    // With the rectangle starting at -50 and 200 long, a point at 100 gives 150 / 200 = 0.75, or
    // 0.25 when reversed. Points beyond the ends stop at 0 or 1, so a drag may leave the
    // rectangle.
    float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    if (reversed(direction)) {
        t = 1.0f - t;
    }
    setNormalizedValue(t);
}

// Loading touches no graphics, so the loaded value and colours are first shown here.
void Slider::onEnable() {
    applyState();
    updateVisuals();
}

void Slider::updateVisuals() {
    if (!attached()) {
        return;
    }
    const int axis = vertical(direction) ? 1 : 0;
    const float t = normalizedValue();
    auto rectAt = [this](const std::string& path) -> RectTransform* {
        if (path.empty()) {
            return nullptr;
        }
        const Transform* found = transform().find(path);
        return found == nullptr ? nullptr : found->gameObject().getComponent<RectTransform>();
    };
    if (RectTransform* fill = rectAt(fillRectPath)) {
        // Both axes are reset to full stretch first, so that only the moving edge differs: at 0.25
        // the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        fill->anchorMin = glm::vec2(0.0f);
        fill->anchorMax = glm::vec2(1.0f);
        if (reversed(direction)) {
            fill->anchorMin[axis] = 1.0f - t;
        } else {
            fill->anchorMax[axis] = t;
        }
    }
    if (RectTransform* handle = rectAt(handleRectPath)) {
        // Both anchors meet at one point along the slider's axis; those across it keep what the
        // screen gave them.
        const float at = reversed(direction) ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    loadSelectable(f);
    f.read("minValue", min_);
    f.read("maxValue", max_);
    f.read("wholeNumbers", whole_);
    f.readEnum("direction", direction,
               {{"leftToRight", SliderDirection::LeftToRight},
                {"rightToLeft", SliderDirection::RightToLeft},
                {"bottomToTop", SliderDirection::BottomToTop},
                {"topToBottom", SliderDirection::TopToBottom}});
    f.read("fillRect", fillRectPath);
    f.read("handleRect", handleRectPath);
    // Read after the bounds and wholeNumbers because constrain depends on them; a missing field
    // still puts the current value through the loaded limits.
    float v = value_;
    f.read("value", v);
    // The screen's starting value is no change anyone listens for.
    value_ = constrain(v);
    if (const nlohmann::json* b = f.get("onValueChanged")) {
        context.bind(onValueChanged, *b);
    }
    f.finish();
}

} // namespace engine
