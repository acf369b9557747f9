// The saved games in the data folder: which files count, in which order, how they are named
// on screen and how a preview's bytes become a picture.
#pragma once

#include "match/saved_game_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
struct Texture;
}

namespace lexidice {

inline constexpr const char* kSaveSuffix = kSavedGameSuffix;

/// The regular files directly in `folder` whose names end in "_savegame.bin", sorted by
/// name so that entry i is the same file for every operation; a file under two names (a link)
/// comes once. Empty when the folder cannot be read.
std::vector<std::filesystem::path> listSavedGames(const std::filesystem::path& folder);

/// A saved game's name: its file name without "_savegame.bin" ("2024-05-01 10 41 50").
std::string savedGameTitle(const std::filesystem::path& file);

/// The caption a player reads under a saved game: the title with the time of a dated name
/// written with colons ("2024-05-01 10:41:50", also before a " (2)" counter), on one line: its
/// spaces are no-break spaces, so the caption shrinks to its width instead of wrapping.
std::string savedGameCaption(const std::filesystem::path& file);

/// The preview size a screen of width × height takes: ⌊0.25 W⌋ × ⌊0.3 H⌋ pixels.
struct PreviewSize {
    int width = 0;
    int height = 0;
};
PreviewSize previewSizeFor(int screenWidth, int screenHeight);

/// A texture from a preview's bytes (level 0 and its reduced levels) for a picture of
/// `size`; null when the bytes are not a picture of that size (saved on another screen).
std::shared_ptr<engine::Texture> previewTexture(std::span<const std::uint8_t> bytes,
                                                PreviewSize size, const std::string& name);

} // namespace lexidice
