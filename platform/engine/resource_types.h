// The kinds of resource the engine loads by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Pixels in RGBA8, rows bottom-up (the first row is the lowest on screen).
/// `levels` holds the reduced levels when a texture carries its own chain.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::vector<std::uint8_t>> levels;
    /// Bumped whenever the pixels change, so a renderer knows to upload again.
    std::uint64_t revision = 0;
    /// The pixels are only there to be uploaded: the renderer frees `rgba` and `levels` once
    /// it has (a picture loaded from a file, which nothing reads back), keeping width and height.
    bool gpuOnly = false;
};

struct Sprite {
    std::string sheet; ///< "Sprites/GAMEL"; empty for a texture's only sprite
    int index = 0;
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.0f}; ///< x, y, width, height in texture pixels (origin lower left)
};

struct SpriteSheet {
    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;
};

struct Font {
    std::string name;
    std::filesystem::path file; ///< a TrueType file on disk
};

struct AudioClip {
    std::string name; ///< "Audio/menuc"
    std::filesystem::path file;
};

} // namespace engine
