// Writing a file that must not be lost: a temporary name in the same folder,
// flushed to disk, then renamed over the old file. A crash at any point leaves
// either the old file or the new one, never a torn mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

/// Returns an empty string on success, else a description of the failure.
std::string writeFileAtomically(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes);
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view text);

/// The temporary file the writer of process `pid` uses for `file`: "<file>.tmp<pid>".
std::filesystem::path temporaryFileOf(const std::filesystem::path& file, pid_t pid);

/// What a writer killed mid-write leaves behind: removes the regular files directly in `folder`
/// named "<name>.tmp<pid>", <name> ending in `nameSuffix`, whose process no longer runs. A file of
/// a running process (this one included) is kept, and so is every other name. Returns the files
/// removed.
std::vector<std::filesystem::path> removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                                             std::string_view nameSuffix);

} // namespace engine
