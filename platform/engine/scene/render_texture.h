// RenderTexture: an off-screen target a camera can draw into. The engine only
// describes it; the renderer draws into it and fills `texture` with the pixels.
#pragma once

#include "engine/resource_types.h"

#include <memory>

namespace engine {

struct RenderTexture {
    int width = 0;
    int height = 0;
    /// Depth buffer bits (0, 16 or 24); colour is always 8-bit RGBA.
    int depthBits = 16;
    /// The drawn pixels (RGBA8, rows bottom-up); the renderer makes and refills it.
    std::shared_ptr<Texture> texture;

    RenderTexture() = default;
    RenderTexture(int w, int h, int depth = 16) : width(w), height(h), depthBits(depth) {}
};

} // namespace engine
