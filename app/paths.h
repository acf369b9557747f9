// Where the game keeps its files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lexidice {

/// The data folder: `flag` if given, else LEXIDICE_DATA_DIR, else
/// $XDG_DATA_HOME/lexidice (default ~/.local/share/lexidice).
std::filesystem::path dataFolder(const std::string& flag);
/// Where prefs.json lives: the data folder when one was chosen explicitly (a
/// test run stays self-contained), else $XDG_CONFIG_HOME/lexidice.
std::filesystem::path configFolder(const std::string& flag);
/// The asset roots, most specific first: the build's generated assets, then
/// the source assets (or the installed copies of both).
std::vector<std::filesystem::path> assetRoots(const char* argv0);

} // namespace lexidice
