// Banner: what the advertising banner shows now, one per App. The ads layer writes it;
// the renderer reads it each frame and draws the strip over everything else. Hidden
// (the default), it takes no room and draws nothing.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {

struct Banner {
    /// The screen height the banner's height is given for; it scales with the screen.
    static constexpr float kReferenceHeight = 720.0f;

    bool visible = false;
    /// Where the strip sits: the top of the screen, else the bottom.
    bool top = true;
    /// Height in pixels at a 720-pixel-high screen (the standard banner is 50).
    float height = 50.0f;
    glm::vec4 background{0.08f, 0.08f, 0.1f, 0.92f};
    /// A texture resource name ("Icons/lexidice"), drawn keeping its aspect; empty for none.
    std::string image;
    std::string text;
    glm::vec4 textColor{1.0f};

    /// The strip's share of the screen height, the same at every screen size.
    float screenFraction() const { return height / kReferenceHeight; }

    /// The strip in screen pixels (x, y, width, height; origin lower left), full width.
    glm::vec4 pixelRect(int screenWidth, int screenHeight) const {
        const float h = height * static_cast<float>(screenHeight) / kReferenceHeight;
        const float y = top ? static_cast<float>(screenHeight) - h : 0.0f;
        return {0.0f, y, static_cast<float>(screenWidth), h};
    }
};

} // namespace engine
