// Reading a file the game expects under a name of its own (preferences, saved games, the
// dictionary copy) only when it is a regular file: a FIFO, a device or a folder put there
// must neither block the reader nor throw out of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

struct RegularFileRead {
    /// The whole file; empty on a failure.
    std::vector<std::uint8_t> bytes;
    /// Empty on success, else why nothing was read.
    std::string error;
    /// Set on a failure: no_such_file_or_directory, invalid_argument for a file that is not a
    /// regular file, file_too_large, or the system's error.
    std::error_code code;
    /// The file's size when it was opened (also when it was too large to read).
    std::uintmax_t size = 0;
    bool ok() const { return error.empty(); }
};

/// True when `file` (its target, for a link) is a regular file.
bool isRegularFile(const std::filesystem::path& file);

/// The bytes of `file` when it is a regular file of at most `maxBytes`. It is opened without
/// blocking (a FIFO never waits for a writer) and checked again once open.
RegularFileRead readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

} // namespace engine
