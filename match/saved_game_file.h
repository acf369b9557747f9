// Saving a match into the data folder as "<date and time>_savegame.bin" without ever losing a
// game: the new file is written whole (temporary name, flushed, renamed into place) before the
// older file of a resumed game is deleted, and a name already taken gets a counter. The word set
// the match was laid from goes into the save's word-set file (saved_game_word_set.h), written
// before the save and removed after it, so a save is never left without its set by a crash.
#pragma once

#include "match/game_state.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace lexidice {

/// The end of every saved game's file name (the browser lists "*_savegame.bin").
inline constexpr const char* kSavedGameSuffix = "_savegame.bin";

/// Local date and time as a file-name part: "2024-12-23 01 05 07" (no '/' and no ':').
std::string savedGameTimeText(std::chrono::system_clock::time_point when);

/// A file of `folder` named after `when` that does not exist yet: "<time>_savegame.bin", else
/// "<time> (2)_savegame.bin", "<time> (3)_savegame.bin", …
std::filesystem::path freeSavedGameName(const std::filesystem::path& folder,
                                        std::chrono::system_clock::time_point when);

struct SavedGame {
    std::filesystem::path file; ///< the new file; empty when nothing was written
    std::string error;          ///< why nothing was written; empty on success
    std::string warning;        ///< the new file is good but the older one could not be deleted
};

/// Writes `gs`, laid from `wordset`, to a new file of `folder`; only once it is in place deletes
/// `previous` (the file the match was resumed from; empty for none). On a failure `previous` is
/// left untouched.
SavedGame saveGameFile(const std::filesystem::path& folder, const GameState& gs,
                       std::int32_t wordset, const std::filesystem::path& previous,
                       std::chrono::system_clock::time_point when);

/// Deletes the saved game `file` and then its word-set file. Sets `ec` when the save itself
/// could not be deleted (its word-set file is kept then); returns a warning when only the
/// word-set file could not.
std::string removeSavedGame(const std::filesystem::path& file, std::error_code& ec);

/// Removes the temporary files of saves and word-set files that a killed process left in
/// `folder` ("<name>_savegame.bin.tmp<pid>" of a process that no longer runs) and the word-set
/// files whose save is gone; returns them.
std::vector<std::filesystem::path> removeInterruptedSaves(const std::filesystem::path& folder);

} // namespace lexidice
