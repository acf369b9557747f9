#include "png_decoder.h"

#include <cstring>
#include <limits>

// Static linkage keeps these symbols private, so another library of the program
// may compile stb_image too.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {

std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> data, std::string& error) {
    if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        error = stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    texture->rgba.resize(row * static_cast<size_t>(height));
    // The PNG's first row is its top; the texture's first row is its bottom.
    for (int y = 0; y < height; ++y) {
        std::memcpy(texture->rgba.data() + row * static_cast<size_t>(height - 1 - y),
                    pixels + row * static_cast<size_t>(y), row);
    }
    stbi_image_free(pixels);
    texture->revision = 1;
    return texture;
}

} // namespace engine
