#include "database.h"

#include "like_function.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/crypto.h>
#include <utility>

namespace lexidice::plugin {

namespace {

constexpr std::size_t kRawKeySize = 32;

void wipe(void* data, std::size_t size) {
    if (size > 0) {
        OPENSSL_cleanse(data, size);
    }
}

} // namespace

Database::Database(std::string name) : name_(std::move(name)), rng_(std::random_device{}()) {}

Database::~Database() {
    close();
}

std::shared_ptr<Database> Database::open(const std::string& name, std::vector<std::uint8_t>& key,
                                         std::chrono::milliseconds busyTimeout, std::string& error,
                                         OpenMode mode) {
    std::shared_ptr<Database> db(new Database(name));
    // Only the worker thread uses a connection, so SQLite's per-connection mutex is dead weight.
    const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(name.c_str(), &db->db_, flags, nullptr);
    std::optional<std::string> failure;
    if (rc != SQLITE_OK) {
        failure = db->db_ != nullptr ? sqlite3_errmsg(db->db_) : sqlite3_errstr(rc);
    }
    // Another process writing the same file (a second game, a backup tool) holds its lock
    // only briefly: waiting for it beats failing the write at once.
    if (!failure) {
        sqlite3_busy_timeout(db->db_, static_cast<int>(busyTimeout.count()));
    }
    if (!failure && !key.empty()) {
        failure = db->applyKey(key);
    }
    wipe(key.data(), key.size());
    // SQLCipher takes any key at sqlite3_key(); a wrong one shows on the first read.
    if (!failure && sqlite3_exec(db->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                 nullptr) != SQLITE_OK) {
        failure = sqlite3_errmsg(db->db_);
    }
    if (!failure) {
        failure = db->registerRandom();
    }
    if (!failure && registerLike(db->db_) != SQLITE_OK) {
        failure = sqlite3_errmsg(db->db_);
    }
    if (failure) {
        error = std::move(*failure);
        return nullptr;
    }
    return db;
}

void Database::close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

std::optional<std::string> Database::applyKey(std::vector<std::uint8_t>& key) {
    if (key.size() != kRawKeySize) {
        return fmt::format("a cipher key has {} bytes, not {}", kRawKeySize, key.size());
    }
    // SQLCipher's raw-key form: the bytes are the cipher key itself, so no PBKDF2 at open.
    std::string literal = fmt::format("x'{:02x}'", fmt::join(key, ""));
    const int rc = sqlite3_key(db_, literal.data(), static_cast<int>(literal.size()));
    wipe(literal.data(), literal.size());
    if (rc != SQLITE_OK) {
        return sqlite3_errmsg(db_);
    }
    return std::nullopt;
}

std::optional<std::string> Database::registerRandom() {
    // Not SQLITE_DETERMINISTIC: the planner must call it once per row, never fold it.
    const int rc = sqlite3_create_function(db_, "random", 0, SQLITE_UTF8, this, &Database::random,
                                           nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return sqlite3_errmsg(db_);
    }
    return std::nullopt;
}

void Database::random(sqlite3_context* context, int /*argc*/, sqlite3_value** /*argv*/) {
    auto* self = static_cast<Database*>(sqlite3_user_data(context));
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(self->rng_()));
}

} // namespace lexidice::plugin
