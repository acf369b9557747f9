#include "png_writer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// stb's buffers assume their realloc succeeded (checked by assert only); stop on a failed one in
// every build rather than write through null.
#define STBIW_ASSERT(x) ((x) ? (void)0 : std::abort())
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace render {

bool writePngBottomUp(const std::filesystem::path& file, int width, int height,
                      std::span<const std::uint8_t> rgb) {
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
        return false;
    }
    // PNG rows go top-down.
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<std::uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgb.data() + row * static_cast<size_t>(height - 1 - y), row,
                    flipped.data() + row * static_cast<size_t>(y));
    }
    return stbi_write_png(file.string().c_str(), width, height, 3, flipped.data(),
                          static_cast<int>(row)) != 0;
}

} // namespace render
