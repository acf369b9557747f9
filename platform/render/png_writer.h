// Writing RGB24 pictures as PNG files (stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace render {

/// Writes `rgb` (w × h × 3 bytes, rows bottom-up as GL reads them) to `file`; false on failure.
bool writePngBottomUp(const std::filesystem::path& file, int width, int height,
                      std::span<const std::uint8_t> rgb);

} // namespace render
