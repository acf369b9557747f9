// The word set a saved game was laid from, kept beside it in "<save>.wordset": the saved-game
// stream has no place for it and stays as it is. The file names the save's length and hash, so
// a word set is only ever applied to the very bytes it was written with; a save copied or
// renamed together with its word-set file keeps its set, one without it is read as set 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexidice {

/// The end of every word-set file's name, after the save's own name.
inline constexpr const char* kWordSetFileSuffix = ".wordset";

/// "<save>.wordset", in the save's folder.
std::filesystem::path wordSetFileOf(const std::filesystem::path& save);

/// The word-set file's text for a save of `saveBytes` laid from `wordset`.
std::string wordSetFileText(std::int32_t wordset, std::span<const std::uint8_t> saveBytes);

/// Writes the word-set file of `save` through a temporary file, like the save itself. Returns an
/// empty string on success, else the failure's text.
std::string writeSavedGameWordSet(const std::filesystem::path& save, std::int32_t wordset,
                                  std::span<const std::uint8_t> saveBytes);

struct SavedWordSet {
    std::int32_t wordset = 0; ///< 0 whenever `problem` is set
    std::string problem;      ///< why the set could not be read; empty when it was
};

/// The word set of `save`: 0 with the reason when its word-set file is missing, unreadable,
/// damaged, or was written for other bytes than the save holds now.
SavedWordSet readSavedGameWordSet(const std::filesystem::path& save);

/// Removes the word-set file of `save` (none is fine); returns the failure's text or "".
std::string removeSavedGameWordSet(const std::filesystem::path& save);

/// Removes the word-set files of `folder` whose save is gone (a save deleted by hand, or a save
/// interrupted after its word-set file was written) and the temporary files of word-set files
/// that a killed process left; returns them.
std::vector<std::filesystem::path> removeOrphanWordSetFiles(const std::filesystem::path& folder,
                                                            std::string_view saveSuffix);

} // namespace lexidice
