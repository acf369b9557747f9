// Saved-game files: one match-state stream per file, written atomically.
#pragma once

#include "match/game_state.h"
#include "match/state_limits.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lexidice {

/// Largest saved game read: the largest stream of a state the game can make.
inline constexpr std::uintmax_t kMaxStateFileBytes = limits::kLargestStateStream;

/// The state in `file`. Throws std::system_error when the file cannot be read and
/// nrbf::FormatError when it does not hold one valid state.
GameState readStateFile(const std::filesystem::path& file);

/// Writes the stream of `gs` to `file` through a temporary file in the same folder, flushed and
/// renamed over the old one: a failure at any point leaves the old file whole. Returns an empty
/// string on success, else the failure's text.
std::string writeStateFile(const std::filesystem::path& file, const GameState& gs);

} // namespace lexidice
