/*
 * Ties a word-set number to one saved game by writing a small text file beside it that holds the
 * number, the save's length and a 64-bit hash of its bytes. Writing takes those bytes from the
 * caller's memory, so it doesn't need the save to be on disk yet. Reading parses the text,
 * rebuilds it for an exact comparison, then reads the save itself and checks length and hash
 * before giving out the number. Both directions share one path helper and one text formatter, and
 * the clean-up of orphans finds files by the same suffix.
 */
#include "match/saved_game_word_set.h"

#include "engine/atomic_file.h"
#include "engine/regular_file.h"
#include "match/state_file.h"

#include <charconv>
#include <fmt/format.h>
#include <sstream>
#include <string_view>
#include <system_error>

namespace lexidice {

namespace {

// A word-set file is a few dozen bytes; anything much longer is not one.
constexpr std::uintmax_t kMaxWordSetFileBytes = 256;
constexpr std::string_view kMagic = "lexidice word set 1";

// The product wraps modulo 2^64, as unsigned arithmetic does; empty input gives the starting value
// unchanged.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * 0x100000001b3ull;
    }
    return h;
}

// Succeeds only when the number takes up the whole text: "12" parses, while "12x" stops at the x
// and fails, and so does an empty text.
template <typename T> bool parseWhole(std::string_view text, T& out, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out, base);
    return ec == std::errc() && p == end && !text.empty();
}

// Used for writing and for checking, so any change to this layout makes files written before it
// read as damaged.
std::string canonicalText(std::int32_t wordset, std::uintmax_t size, std::uint64_t hash) {
    return fmt::format("{}\nwordset {}\nsave {} {:016x}\n", kMagic, wordset, size, hash);
}

} // namespace

std::filesystem::path wordSetFileOf(const std::filesystem::path& save) {
    std::filesystem::path out = save;
    out += kWordSetFileSuffix;
    return out;
}

std::string wordSetFileText(std::int32_t wordset, std::span<const std::uint8_t> saveBytes) {
    return canonicalText(wordset, saveBytes.size(), fnv1a(saveBytes));
}

std::string writeSavedGameWordSet(const std::filesystem::path& save, std::int32_t wordset,
                                  std::span<const std::uint8_t> saveBytes) {
    return engine::writeFileAtomically(wordSetFileOf(save), wordSetFileText(wordset, saveBytes));
}

SavedWordSet readSavedGameWordSet(const std::filesystem::path& save) {
    const std::filesystem::path file = wordSetFileOf(save);
    const engine::RegularFileRead read = engine::readRegularFile(file, kMaxWordSetFileBytes);
    if (!read.ok()) {
        return {0, read.code == std::errc::no_such_file_or_directory
                       ? file.string() + " is missing"
                       : file.string() + " cannot be read: " + read.error};
    }
    const std::string text(read.bytes.begin(), read.bytes.end());
    std::istringstream in(text);
    std::string magic;
    std::string setKey;
    std::string setText;
    std::string saveKey;
    std::string sizeText;
    std::string hashText;
    std::getline(in, magic);
    in >> setKey >> setText >> saveKey >> sizeText >> hashText;
    // Extraction skips whitespace freely and parseWhole() takes "007" as 7, so it's the comparison
    // with the canonical text that refuses such spellings and anything after the hash.
    std::int32_t wordset = 0;
    std::uintmax_t size = 0;
    std::uint64_t hash = 0;
    // Only the exact text this writer makes counts: a torn or edited file is not trusted.
    if (magic != kMagic || setKey != "wordset" || saveKey != "save" ||
        !parseWhole(setText, wordset) || wordset < 0 || !parseWhole(sizeText, size) ||
        !parseWhole(hashText, hash, 16) || text != canonicalText(wordset, size, hash)) {
        return {0, file.string() + " is damaged"};
    }
    const engine::RegularFileRead bytes = engine::readRegularFile(save, kMaxStateFileBytes);
    // Length is compared before the hash is computed, and a save that can't be read ends in the
    // same answer as a changed one.
    if (!bytes.ok() || bytes.bytes.size() != size || fnv1a(bytes.bytes) != hash) {
        return {0, file.string() + " belongs to another saved game"};
    }
    return {wordset, {}};
}

std::string removeSavedGameWordSet(const std::filesystem::path& save) {
    std::error_code ec;
    const std::filesystem::path file = wordSetFileOf(save);
    // Removing a file that isn't there leaves `ec` clear, which is why a missing word-set file
    // counts as success.
    std::filesystem::remove(file, ec);
    return ec ? "cannot delete " + file.string() + ": " + ec.message() : std::string();
}

std::vector<std::filesystem::path> removeOrphanWordSetFiles(const std::filesystem::path& folder,
                                                            std::string_view saveSuffix) {
    const std::string suffix = std::string(saveSuffix) + kWordSetFileSuffix;
    std::vector<std::filesystem::path> removed = engine::removeStaleTemporaryFiles(folder, suffix);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        const std::string name = file.filename().string();
        std::error_code typeError;
        if (!name.ends_with(suffix) || !it->is_regular_file(typeError) ||
            it->is_symlink(typeError)) {
            continue;
        }
        std::filesystem::path save = file;
        save.replace_extension(); // drops ".wordset"
        // Only a save known to be gone: a folder that cannot be read keeps every file.
        std::error_code statusError;
        // The link itself is examined, so a save that is a dangling symbolic link still counts as
        // present.
        if (std::filesystem::symlink_status(save, statusError).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(file, removeError)) {
            removed.push_back(file);
        }
    }
    return removed;
}

} // namespace lexidice
