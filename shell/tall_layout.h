// TallLayout: how one object of a screen laid out for a wide window stands in a tall one, and in
// a compact one. The screen file gives the object its wide arrangement as usual and this
// component the values that replace it while the window is taller than wide: a rectangle's
// anchors, pivot, position and size, a transform's local position and scale, and for a camera
// whether it keeps the wide view's width (its field of view then spans the narrower side). Back
// in a wide window the screen file's values return.
//
// A canvas that follows the UI scale (engine::Canvas::followsUiScale) lays out against a window
// smaller than its design; below engine::kCompactShare of the design's shorter side the object
// takes the "compact" values (wide) or the "compactTall" ones (tall) where the screen gives them,
// each over the arrangement it would have had otherwise. The shape is the canvas's, not the
// window's.
#pragma once

#include "engine/component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace lexidice {

class TallLayout : public engine::ComponentOf<TallLayout> {
public:
    static constexpr const char* kTypeName = "TallLayout";

    /// The values one arrangement sets; an absent one keeps the arrangement below it.
    struct Values {
        std::optional<glm::vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        std::optional<glm::vec3> position, scale;
    };
    Values tallValues, compactValues, compactTallValues;
    bool fitWidth = false;

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void start() override;
    void lateUpdate() override;

    /// Whether the tall arrangement is in force.
    bool tall() const { return tall_; }
    /// Whether a compact arrangement is in force.
    bool compact() const { return compact_; }

private:
    struct Arrangement {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f},
            sizeDelta{0.0f};
        glm::vec3 position{0.0f}, scale{1.0f};
    };
    Arrangement read() const;
    void apply(const Arrangement& a);

    Arrangement wide_;
    float wideFov_ = 60.0f;
    bool tall_ = false;
    bool compact_ = false;
};

} // namespace lexidice
