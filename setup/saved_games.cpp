/*
 * Lists the save files of a folder, derives their display names and turns preview bytes into
 * textures. The list is sorted before links are dropped, so of two names for one file the first in
 * order stays. The caption builds on the title, which strips the same suffix that the listing
 * tests for.
 */
#include "setup/saved_games.h"

#include "engine/regular_file.h"
#include "engine/resource_types.h"
#include "engine/rgb24_levels.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace lexidice {

namespace {

// The name must be longer than the suffix: a file called just "_savegame.bin" would have an empty
// title and does not count.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::vector<std::filesystem::path> listSavedGames(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With ec, errors do not throw: an unreadable folder skips the loop, and a failure while
    // stepping ends it with the files found so far.
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Exactly "…_savegame.bin": a save's temporary file "…_savegame.bin.tmp<pid>" is not one.
        if (endsWith(it->path().filename().string(), kSaveSuffix) &&
            engine::isRegularFile(it->path())) {
            out.push_back(it->path());
        }
    }
    std::sort(out.begin(), out.end());
    // One game under two names (a link) is listed once, under the first name.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::erase_if(out, [&seen](const std::filesystem::path& file) {
        struct stat st {};
        // Device and inode together identify a file, and insert reports false for a pair already
        // seen. A file that stat fails on stays in the list.
        return ::stat(file.c_str(), &st) == 0 && !seen.insert({st.st_dev, st.st_ino}).second;
    });
    return out;
}

std::string savedGameTitle(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (endsWith(name, kSaveSuffix)) {
        name.resize(name.size() - std::string(kSaveSuffix).size());
    }
    return name;
}

std::string savedGameCaption(const std::filesystem::path& file) {
    std::string title = savedGameTitle(file);
    // "YYYY-MM-DD hh mm ss": the file name cannot hold ':', the caption can.
    static const std::regex dated(R"(^(\d{4}-\d\d-\d\d \d\d) (\d\d) (\d\d))");
    // A title that does not begin with such a date and time comes back unchanged.
    title = std::regex_replace(title, dated, "$1:$2:$3", std::regex_constants::format_first_only);
    static const std::string kNoBreakSpace = "\u00a0";
    std::string out;
    // Working byte by byte is fine for UTF-8 names, since a space byte does not occur inside a
    // longer character.
    for (const char c : title) {
        out += c == ' ' ? kNoBreakSpace : std::string(1, c);
    }
    return out;
}

PreviewSize previewSizeFor(int screenWidth, int screenHeight) {
    // The casts cut fractions off: 1366 x 768 gives 341 x 230.
    return {static_cast<int>(0.25 * screenWidth), static_cast<int>(0.3 * screenHeight)};
}

std::shared_ptr<engine::Texture> previewTexture(std::span<const std::uint8_t> bytes,
                                                PreviewSize size, const std::string& name) {
    // The size is tested first, so the expected length is computed from positive sides only.
    if (size.width <= 0 || size.height <= 0 ||
        bytes.size() != engine::rgb24ChainSize(size.width, size.height)) {
        return nullptr;
    }
    auto texture = engine::textureFromRgb24Levels(bytes, size.width, size.height);
    if (texture) {
        texture->name = name;
    }
    return texture;
}

} // namespace lexidice
