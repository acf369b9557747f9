// Prefs: the typed key-value preferences store (int, float, string).
// Values live in memory; save() writes them to a JSON file atomically
// (temporary file in the same folder, flushed, renamed over the old one).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Log;

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    Prefs(std::filesystem::path file, Log& log);

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteKey(const std::string& key);
    void deleteAll();

    /// Writes the file when something changed; false (and a logged error) on failure.
    bool save();
    const std::filesystem::path& file() const { return file_; }

private:
    /// Names tried for keeping a damaged file: prefs.json.damaged, then .damaged.2 and on.
    static constexpr int kDamagedNames = 5;

    void read();
    /// Moves the file that cannot be used out of the way, so that the next save succeeds.
    void setAside(const std::string& why);

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

} // namespace engine
