// Camera: a view of the world for the renderer and for picking. It holds the
// projection (perspective or orthographic), the viewport rectangle on the
// screen, the draw order and what it clears, and maps between screen pixels
// and world rays.
//
// Conventions: left-handed world (x right, y up, z away from the viewer); a
// camera looks along its object's +z with its +y up. Screen pixels have their
// origin at the lower left; the screen is the target texture when one is set,
// else the App's screen (Input::screenWidth/screenHeight).
#pragma once

#include "engine/component.h"
#include "ray.h"
#include "render_texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

enum class ClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    bool orthographic = false;
    /// Half the viewport's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Normalised viewport: x, y, width, height, origin at the lower left.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Cameras draw in rising depth; a later one draws over an earlier one.
    float depth = 0.0f;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Layers drawn: bit n for layer n.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// When set, the camera draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    void load(const nlohmann::json& fields, LoadContext& context) override;

    /// Size in pixels of what the viewport rectangle is a part of.
    glm::vec2 targetSize() const;
    /// The viewport in pixels: x, y, width, height.
    glm::vec4 pixelRect() const;
    void setPixelRect(const glm::vec4& pixels);
    /// Width over height of the viewport (1 when it is empty).
    float aspect() const;

    /// Ray from the camera through a point of the viewport (0..1 on each axis),
    /// starting on the near plane, unit direction.
    Ray viewportPointToRay(const glm::vec2& viewport) const;
    /// Ray through a screen pixel (origin lower left), through the viewport rectangle.
    Ray screenPointToRay(const glm::vec2& pixel) const;
    /// World point to viewport coordinates (x, y in 0..1 inside the view) and
    /// z, the distance in front of the camera in world units (negative behind).
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    /// World point to screen pixels (origin lower left) and the depth z as above.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec2 screenToViewportPoint(const glm::vec2& pixel) const;
    bool pixelInside(const glm::vec2& pixel) const;

    /// World to camera space (left-handed, looking along +z); ignores scale.
    glm::mat4 viewMatrix() const;
    /// Camera space to clip space, OpenGL depth range (-1..1), left-handed.
    glm::mat4 projectionMatrix() const;

    /// Draws this camera once now, into its target (the renderer's job; nothing headless).
    void render();

    /// Every active, enabled camera, in rising depth (ties in tree order).
    static std::vector<Camera*> allCameras(App& app);
    /// The camera of the object tagged "MainCamera", else the first camera; null when none.
    static Camera* main(App& app);

private:
    float tanHalfFov() const;
    /// Half extents of the view at distance 1 (perspective) or of the box (orthographic).
    glm::vec2 halfExtents() const;
};

} // namespace engine
