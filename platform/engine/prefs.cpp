/*
 * Keeps typed preferences in a map that is filled from a JSON file once, at construction, and
 * written back only by save(). Getters and setters touch memory alone; a dirty flag tells save()
 * whether there is anything to write. A file that cannot be used never stops construction: the
 * store starts empty, getters return their fallbacks, and a damaged file is renamed so that it can
 * be inspected later.
 */
#include "prefs.h"

#include "atomic_file.h"
#include "log.h"
#include "regular_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    read();
}

namespace {

/// Preferences are a few hundred bytes; anything near this is not a preferences file.
constexpr std::uintmax_t kMostPrefsBytes = 1u << 20;

} // namespace

// Tries ".damaged", then ".damaged.2" to ".damaged.5", moving on when a name is a folder or the
// rename fails. If none works, the file stays where it is and only an error is logged.
void Prefs::setAside(const std::string& why) {
    // A damaged file must not stop the game: start from the defaults, keep the file aside.
    log_.errorf("preferences file {} {}; using defaults", file_.string(), why);
    // A regular file replaces an older damaged one; a folder or a FIFO cannot be renamed
    // over it, so the next free of a few names takes it.
    for (int n = 1; n <= kDamagedNames; ++n) {
        const std::filesystem::path aside =
            n == 1 ? file_.string() + ".damaged" : fmt::format("{}.damaged.{}", file_.string(), n);
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(aside, ec))) {
            continue; // renaming a folder onto an empty folder would drop that one
        }
        std::filesystem::rename(file_, aside, ec);
        if (!ec) {
            log_.infof("the damaged preferences are kept as {}", aside.string());
            return;
        }
    }
    log_.errorf("preferences file {} could not be set aside", file_.string());
}

void Prefs::read() {
    std::error_code ec;
    // A missing file is normal and is not logged. symlink_status looks at the link itself, so a
    // link whose target is gone does not count as missing.
    if (file_.empty() || std::filesystem::symlink_status(file_, ec).type() ==
                             std::filesystem::file_type::not_found) {
        return;
    }
    if (!isRegularFile(file_)) {
        setAside("is not a regular file");
        return;
    }
    const RegularFileRead file = readRegularFile(file_, kMostPrefsBytes);
    if (!file.ok()) {
        if (file.code == std::errc::file_too_large) {
            setAside("is damaged (too large)");
        } else {
            // Other read errors say nothing about the contents, so the file is left in place.
            log_.errorf("preferences not read: {}; using defaults", file.error);
        }
        return;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    nlohmann::json doc =
        nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside("is damaged");
        return;
    }
    // An entry looks like "volume": {"type": "float", "value": 0.5}. One that does not fit is
    // skipped without losing the others, but the next save that writes leaves it out of the file.
    for (const auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
            continue;
        }
        const auto& type = entry["type"];
        const auto& value = entry["value"];
        if (type == "int" && value.is_number_integer()) {
            values_[key] = value.get<int>();
        } else if (type == "float" && value.is_number()) {
            values_[key] = value.get<float>();
        } else if (type == "string" && value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

// The stored type must match, with no conversion: a key set by setInt() gives the fallback from
// getFloat(). The other getters work the same way.
int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<int>(it->second)) {
        return std::get<int>(it->second);
    }
    return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<float>(it->second)) {
        return std::get<float>(it->second);
    }
    return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<std::string>(it->second)) {
        return std::get<std::string>(it->second);
    }
    return fallback;
}

void Prefs::setInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}

void Prefs::setFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void Prefs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

void Prefs::deleteKey(const std::string& key) {
    // The erase stands first so that it always runs; after "dirty_ ||" it would be skipped
    // whenever a change was already pending.
    dirty_ = values_.erase(key) > 0 || dirty_;
}

void Prefs::deleteAll() {
    // Looks at the map before it is cleared; emptying an empty store needs no write.
    dirty_ = dirty_ || !values_.empty();
    values_.clear();
}

// Also returns true without a file path, in which case the values live only in memory.
bool Prefs::save() {
    if (!dirty_ || file_.empty()) {
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
    // The type is written beside the value so that read() restores the same variant alternative.
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int>(value)) {
            doc[key] = {{"type", "int"}, {"value", std::get<int>(value)}};
        } else if (std::holds_alternative<float>(value)) {
            doc[key] = {{"type", "float"}, {"value", std::get<float>(value)}};
        } else {
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
    }
    const std::string why = writeFileAtomically(file_, doc.dump(2) + "\n");
    // dirty_ stays set on failure, so a later save() tries again.
    if (!why.empty()) {
        log_.errorf("preferences not saved: {}", why);
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace engine
