#include "match/state_file.h"

#include "engine/atomic_file.h"
#include "engine/regular_file.h"
#include "match/state_stream.h"

#include <fmt/format.h>
#include <system_error>

namespace lexidice {

GameState readStateFile(const std::filesystem::path& file) {
    // Only a regular file, opened without blocking: a FIFO under a saved game's name must not
    // hold the game.
    const engine::RegularFileRead read = engine::readRegularFile(file, kMaxStateFileBytes);
    if (read.code == std::errc::file_too_large) {
        throw nrbf::FormatError(0, fmt::format("{} is {} bytes, more than a saved game can be",
                                               file.string(), read.size));
    }
    if (!read.ok()) {
        throw std::system_error(read.code, read.error);
    }
    return readState(read.bytes);
}

std::string writeStateFile(const std::filesystem::path& file, const GameState& gs) {
    try {
        return engine::writeFileAtomically(file, writeState(gs));
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace lexidice
