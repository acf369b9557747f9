// The game's sound clips. Loops are mono 22.05 kHz, effects mono 44.1 kHz.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace genassets {

struct Clip {
    std::string name; ///< file stem under Audio/
    int rate = 0;
    bool loop = false;
    std::vector<float> samples;
};

/// Renders every clip: menuc, 00_loading, 01_guess, 02_loose, 03_endg, 05_click.
std::vector<Clip> renderClips();

/// Writes every clip as `out`/Audio/NAME.wav; false when a file cannot be written.
bool writeClips(const std::filesystem::path& out);

} // namespace genassets
