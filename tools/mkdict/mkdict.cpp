// mkdict WORDLIST OUTPUT
//
// Builds the dictionary resource: table WORDS(word) holding every word of WORDLIST that
// is made of the letters a-z only and has at least 3 of them, upper-cased, sorted and
// without duplicates, in an SQLCipher database enciphered with lexidice::dictKey().
// The rows' content and order depend only on the word list (the cipher's salt and IVs
// are random, so the file's bytes differ from build to build). The output appears
// whole or not at all: it is written under a temporary name and renamed.
#include <algorithm>
#include <dict_key.h>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kShortestWord = 3;

bool isPlainWord(const std::string& line) {
    // Compared by value, not by locale: proper names, possessives and accented words
    // stay out, whatever the build machine's locale.
    return line.size() >= kShortestWord &&
           std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::vector<std::string> readWords(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(fmt::format("cannot read {}", path.string()));
    }
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        if (isPlainWord(line)) {
            std::transform(line.begin(), line.end(), line.begin(),
                           [](char c) { return static_cast<char>(c - 'a' + 'A'); });
            words.push_back(std::move(line));
        }
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

class Connection {
public:
    explicit Connection(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            fail("open");
        }
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void applyKey() {
        const auto key = lexidice::dictKey();
        // SQLCipher's raw-key form, the same the game opens the file with.
        const std::string literal = fmt::format("x'{:02x}'", fmt::join(key, ""));
        if (sqlite3_key(db_, literal.data(), static_cast<int>(literal.size())) != SQLITE_OK) {
            fail("key");
        }
    }

    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(sql);
        }
    }

    void insertAll(const std::vector<std::string>& words) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "INSERT INTO WORDS (word) VALUES (?)", -1, &stmt, nullptr) !=
            SQLITE_OK) {
            fail("prepare insert");
        }
        for (const std::string& word : words) {
            sqlite3_bind_text(stmt, 1, word.data(), static_cast<int>(word.size()), SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                sqlite3_finalize(stmt);
                fail("insert");
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: {}", what, sqlite3_errmsg(db_)));
    }

    sqlite3* db_ = nullptr;
};

void writeDictionary(const std::filesystem::path& path, const std::vector<std::string>& words) {
    Connection db(path);
    db.applyKey();
    // The file is a fresh temporary one: a crash leaves only that behind, so no journal
    // and no syncing are needed until it is renamed into place.
    db.exec("PRAGMA journal_mode = OFF");
    db.exec("PRAGMA synchronous = OFF");
    db.exec("CREATE TABLE WORDS (word TEXT NOT NULL)");
    db.exec("BEGIN");
    db.insertAll(words);
    db.exec("COMMIT");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: mkdict WORDLIST OUTPUT\n");
        return 2;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::path temporary = output;
    temporary += ".tmp";
    try {
        const auto words = readWords(argv[1]);
        std::filesystem::remove(temporary);
        writeDictionary(temporary, words);
        std::filesystem::rename(temporary, output);
        fmt::print("mkdict: {} words in {}\n", words.size(), output.string());
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fmt::print(stderr, "mkdict: {}\n", e.what());
        return 1;
    }
    return 0;
}
