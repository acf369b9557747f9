// A letter or menu-face material: white, with its texture, as the game's material files read.
#pragma once

#include <filesystem>
#include <string>

namespace genassets {

/// Writes `Materials/<name>.json` under `out` naming `Textures/<name of texture>`; false on
/// failure.
bool writeMaterialFile(const std::filesystem::path& out, const std::string& name,
                       const std::string& texture);

} // namespace genassets
