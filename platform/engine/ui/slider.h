// Slider: a value between minValue and maxValue, dragged with the pointer along
// its rectangle. The value is always clamped (and rounded with wholeNumbers);
// onValueChanged fires with [value] only when the stored value changes. Its fill
// and handle (paths below the object) follow the value through their anchors.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "selectable.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public ComponentOf<Slider>, public Selectable {
public:
    static constexpr const char* kTypeName = "Slider";

    Event onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Paths below this object; empty for none.
    std::string fillRectPath;
    std::string handleRectPath;

    float value() const { return value_; }
    /// Clamps, rounds with wholeNumbers, and fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Changing a bound clamps the value again (and fires if that changes it).
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    /// 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    /// Moves the value to the pointer: `local` is a point in the slider's own space.
    void dragTo(const glm::vec2& local);

    Component& selectableComponent() override { return *this; }
    void onEnable() override;
    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void updateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

} // namespace engine
