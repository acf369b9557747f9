// Writes 16-bit PCM RIFF/WAVE files.
#pragma once

#include <filesystem>
#include <vector>

namespace genassets {

/// Writes mono samples in [-1, 1] (rounded, clamped) at `rate` Hz; false on failure.
bool writeWav(const std::filesystem::path& file, int rate, const std::vector<float>& samples);

} // namespace genassets
