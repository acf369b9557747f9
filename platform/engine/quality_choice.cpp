/*
 * Picks a quality level from the graphics renderer's name, giving software renderers a fixed level
 * of their own.
 */
#include "quality_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

bool isSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    // Taking unsigned char matters: tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa names them "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe" and, for the classic
    // swrast driver, "Software Rasterizer".
    constexpr std::array<std::string_view, 4> kNames = {"llvmpipe", "softpipe", "swrast",
                                                        "software rasterizer"};
    // Matches anywhere in the name, so version details around it do not matter.
    return std::any_of(kNames.begin(), kNames.end(), [&lower](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

// hardwareLevel is returned unchanged for every other name, an empty one included.
int qualityForRenderer(std::string_view renderer, int hardwareLevel) {
    return isSoftwareRenderer(renderer) ? kSoftwareQualityLevel : hardwareLevel;
}

} // namespace engine
