// Writing a file that must not be lost: a temporary name in the same folder,
// flushed to disk, then renamed over the old file. A crash at any point leaves
// either the old file or the new one, never a torn mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Returns an empty string on success, else a description of the failure.
std::string writeFileAtomically(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes);
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view text);

} // namespace engine
