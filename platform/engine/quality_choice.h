// The quality level a machine starts at before the player has chosen one, from the name
// the GL driver gives its renderer.
#pragma once

#include <string_view>

namespace engine {

/// The level for software rasterisers (llvmpipe, softpipe, swrast): full resolution, but no
/// multisampling and no glow, which such a renderer pays for on every pixel.
inline constexpr int kSoftwareQualityLevel = 2;

/// The automatic level for `renderer` (GL_RENDERER): kSoftwareQualityLevel for a software
/// rasteriser, else `hardwareLevel`. An empty name (no window) also gives `hardwareLevel`.
int qualityForRenderer(std::string_view renderer, int hardwareLevel);

/// Whether `renderer` names one of Mesa's software rasterisers.
bool isSoftwareRenderer(std::string_view renderer);

} // namespace engine
