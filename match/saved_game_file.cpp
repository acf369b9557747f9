/*
 * Writes a saved game under a name made from the time, keeps its word set in a companion file, and
 * cleans up what earlier saves left. A save writes the companion, then the game, and deletes the
 * previous save only once the new one is on disk, so a failure before that leaves the old game in
 * place. Errors that lose the new save go to `error`; those that leave it usable go to `warning`.
 */
#include "match/saved_game_file.h"

#include "engine/atomic_file.h"
#include "match/saved_game_word_set.h"
#include "match/state_stream.h"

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
    // The time's colons become spaces, as some file systems refuse them in names: 13:45:09 turns
    // into 13 45 09.
    std::replace(out.begin(), out.end(), ':', ' ');
    std::replace(out.begin(), out.end(), '/', '-');
    return out;
}

std::filesystem::path freeSavedGameName(const std::filesystem::path& folder,
                                        std::chrono::system_clock::time_point when) {
    const std::string stem = savedGameTimeText(when);
    std::filesystem::path file = folder / (stem + kSavedGameSuffix);
    // Saves within the same second share a stem, so the second one gets " (2)", the next " (3)",
    // until a name is free.
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = folder / (stem + " (" + std::to_string(n) + ")" + kSavedGameSuffix);
    }
    return file;
}

SavedGame saveGameFile(const std::filesystem::path& folder, const GameState& gs,
                       std::int32_t wordset, const std::filesystem::path& previous,
                       std::chrono::system_clock::time_point when) {
    SavedGame out;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = freeSavedGameName(folder, when);
    nrbf::Bytes bytes;
    // The state is serialised before any file is written, so a state that cannot be written leaves
    // the folder's files as they were.
    try {
        bytes = writeState(gs);
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    // The game is worth more than its set: a save whose set could not be kept is still made,
    // and resumes as set 0.
    const std::string setError = writeSavedGameWordSet(file, wordset, bytes);
    out.error = engine::writeFileAtomically(file, bytes);
    // The companion was written first; without its game it would be an orphan, so it is taken away
    // again.
    if (!out.error.empty()) {
        removeSavedGameWordSet(file);
        return out;
    }
    out.file = file;
    if (!setError.empty()) {
        out.warning = "the word set was not kept: " + setError;
    }
    // If both paths name the same file, deleting the previous save would destroy the new one. An
    // error from equivalent counts as "not the same", and removeSavedGame clears it from ec.
    if (!previous.empty() && !std::filesystem::equivalent(previous, file, ec)) {
        const std::string leftOver = removeSavedGame(previous, ec);
        const std::string problem =
            ec ? "cannot delete " + previous.string() + ": " + ec.message() : leftOver;
        if (!problem.empty()) {
            out.warning += (out.warning.empty() ? "" : "; ") + problem;
        }
    }
    return out;
}

// Failures come back in two ways: ec for the game file, the returned text for its word set. The
// word set is kept when the game could not be deleted, so the two stay together. A game file that
// is already missing is no error.
std::string removeSavedGame(const std::filesystem::path& file, std::error_code& ec) {
    ec.clear();
    std::filesystem::remove(file, ec);
    if (ec) {
        return {};
    }
    return removeSavedGameWordSet(file);
}

// Returns the paths of both kinds of leftovers, temporary files first and then word sets without a
// game.
std::vector<std::filesystem::path> removeInterruptedSaves(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed =
        engine::removeStaleTemporaryFiles(folder, kSavedGameSuffix);
    for (auto& orphan : removeOrphanWordSetFiles(folder, kSavedGameSuffix)) {
        removed.push_back(std::move(orphan));
    }
    return removed;
}

} // namespace lexidice
