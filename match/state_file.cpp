#include "match/state_file.h"

#include "engine/atomic_file.h"
#include "match/state_stream.h"

#include <cerrno>
#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <vector>

namespace lexidice {

GameState readStateFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::system_error(errno, std::generic_category(),
                                fmt::format("cannot open {}", file.string()));
    }
    const std::uintmax_t size = std::filesystem::file_size(file);
    if (size > kMaxStateFileBytes) {
        throw nrbf::FormatError(
            0, fmt::format("{} is {} bytes, more than a saved game can be", file.string(), size));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw std::system_error(errno, std::generic_category(),
                                fmt::format("cannot read {}", file.string()));
    }
    return readState(bytes);
}

std::string writeStateFile(const std::filesystem::path& file, const GameState& gs) {
    try {
        return engine::writeFileAtomically(file, writeState(gs));
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace lexidice
