// Image: a sprite (or a plain rectangle when it has none) tinted by its colour.
// A filled image shows only fillAmount of itself, cut horizontally, vertically
// or as a clockwise sweep (progress bars, timers).
#pragma once

#include "engine/component.h"
#include "graphic.h"

#include <memory>

namespace engine {

struct Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image>, public Graphic {
public:
    static constexpr const char* kTypeName = "Image";

    std::shared_ptr<Sprite> sprite;
    /// Draws the sprite at its own aspect ratio inside the rectangle.
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right; vertical: 0 bottom, 1 top;
    /// radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void setFillAmount(float amount);

    Component& graphicComponent() override { return *this; }
    /// "sprite": "Sprites/GAMEL:14" (sheet and index), "Textures/x" (index 0) or
    /// {"sheet": "Sprites/GAMEL", "index": 14}; a missing sprite is logged and left empty.
    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
