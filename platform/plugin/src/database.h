// One SQLCipher connection. Used only on the plugin's worker thread; callers hold it
// as an opaque DbHandle.
#pragma once

#include "plugin/device_plugin.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

namespace lexidice::plugin {

class Database {
public:
    /// Opens (ReadWrite: creating when absent) and checks the key by reading the schema. `key`
    /// is empty or 32 raw bytes; it is wiped before this returns. A statement that meets another
    /// connection's lock retries for up to `busyTimeout` before it fails. On failure returns
    /// null and sets `error` to SQLite's message.
    static std::shared_ptr<Database> open(const std::string& name, std::vector<std::uint8_t>& key,
                                          std::chrono::milliseconds busyTimeout, std::string& error,
                                          OpenMode mode = OpenMode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& name() const { return name_; }
    /// Null once closed.
    sqlite3* connection() const { return db_; }
    void close();
    void seed(std::uint64_t seed) { rng_.seed(seed); }

private:
    explicit Database(std::string name);
    std::optional<std::string> applyKey(std::vector<std::uint8_t>& key);
    std::optional<std::string> registerRandom();
    static void random(sqlite3_context* context, int argc, sqlite3_value** argv);

    std::string name_;
    sqlite3* db_ = nullptr;
    std::mt19937_64 rng_; // fixed algorithm: the same seed gives the same numbers everywhere
};

} // namespace lexidice::plugin
