#include "match/saved_game_file.h"

#include "engine/atomic_file.h"
#include "match/state_file.h"

#include <algorithm>
#include <ctime>
#include <system_error>

namespace lexidice {

std::string savedGameTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::string out = text;
    std::replace(out.begin(), out.end(), ':', ' ');
    std::replace(out.begin(), out.end(), '/', '-');
    return out;
}

std::filesystem::path freeSavedGameName(const std::filesystem::path& folder,
                                        std::chrono::system_clock::time_point when) {
    const std::string stem = savedGameTimeText(when);
    std::filesystem::path file = folder / (stem + kSavedGameSuffix);
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = folder / (stem + " (" + std::to_string(n) + ")" + kSavedGameSuffix);
    }
    return file;
}

SavedGame saveGameFile(const std::filesystem::path& folder, const GameState& gs,
                       const std::filesystem::path& previous,
                       std::chrono::system_clock::time_point when) {
    SavedGame out;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = freeSavedGameName(folder, when);
    out.error = writeStateFile(file, gs);
    if (!out.error.empty()) {
        return out;
    }
    out.file = file;
    if (!previous.empty() && !std::filesystem::equivalent(previous, file, ec)) {
        std::filesystem::remove(previous, ec);
        if (ec) {
            out.warning = "cannot delete " + previous.string() + ": " + ec.message();
        }
    }
    return out;
}

std::vector<std::filesystem::path> removeInterruptedSaves(const std::filesystem::path& folder) {
    return engine::removeStaleTemporaryFiles(folder, kSavedGameSuffix);
}

} // namespace lexidice
