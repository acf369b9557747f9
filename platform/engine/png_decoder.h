// PNG decoding through stb_image, into the engine's texture layout.
#pragma once

#include "resource_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

/// Decodes a PNG (any channel count) into RGBA8 rows bottom-up; null with `error`
/// set when the data is not a picture stb_image can read.
std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> data, std::string& error);

} // namespace engine
