#include "prefs.h"

#include "atomic_file.h"
#include "log.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    read();
}

void Prefs::read() {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) {
        return;
    }
    std::ifstream in(file_);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // A damaged file must not stop the game: start from the defaults, keep the file aside.
        log_.errorf("preferences file {} is damaged; using defaults", file_.string());
        std::filesystem::rename(file_, file_.string() + ".damaged", ec);
        return;
    }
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
    dirty_ = values_.erase(key) > 0 || dirty_;
}

void Prefs::deleteAll() {
    dirty_ = dirty_ || !values_.empty();
    values_.clear();
}

bool Prefs::save() {
    if (!dirty_ || file_.empty()) {
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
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
    if (!why.empty()) {
        log_.errorf("preferences not saved: {}", why);
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace engine
