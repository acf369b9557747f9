// mkdict [--blocklist FILE] [--keep-blocked] OUTPUT WORDLIST...
//
// Builds one dictionary resource: table WORDS(word) holding every word of the WORDLISTs that
// is made of the letters a-z only and has at least 3 of them, upper-cased, sorted and without
// duplicates, in an SQLCipher database enciphered with lexidice::dictKey().
//
// A word of the blocklist is left out of WORDS, so that no field can lay it. With
// --keep-blocked (the extra-word dictionary, which judges what players trace) the blocked
// words stay in WORDS and are listed once more in table BLOCKED(word), so that the game can
// tell them apart where its settings ask for that.
//
// The rows' content and order depend only on the word lists and the blocklist (the cipher's
// salt and IVs are random, so the file's bytes differ from build to build). The output
// appears whole or not at all: it is written under a temporary name and renamed.
#include <algorithm>
#include <dict_key.h>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <set>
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

std::string upper(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return static_cast<char>(c - 'a' + 'A'); });
    return word;
}

std::ifstream openList(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(fmt::format("cannot read {}", path.string()));
    }
    return in;
}

/// The plain words of every list, upper-cased; the set keeps them sorted and unique.
std::set<std::string> readWords(const std::vector<std::filesystem::path>& lists) {
    std::set<std::string> words;
    for (const auto& path : lists) {
        std::ifstream in = openList(path);
        for (std::string line; std::getline(in, line);) {
            if (isPlainWord(line)) {
                words.insert(upper(std::move(line)));
            }
        }
    }
    return words;
}

/// The blocklist: one word a line, '#' starts a comment line. A line that is not a plain
/// word would silently block nothing, so it stops the build instead.
std::set<std::string> readBlocklist(const std::filesystem::path& path) {
    std::set<std::string> blocked;
    std::ifstream in = openList(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!isPlainWord(line)) {
            throw std::runtime_error(fmt::format(
                "{}:{}: not a lower-case word of 3 letters or more", path.string(), number));
        }
        blocked.insert(upper(std::move(line)));
    }
    return blocked;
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

    void insertAll(const char* sql, const std::vector<std::string>& words) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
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

struct Contents {
    std::vector<std::string> words;
    std::vector<std::string> blocked; ///< written only with --keep-blocked
};

void writeDictionary(const std::filesystem::path& path, const Contents& contents,
                     bool blockedTable) {
    Connection db(path);
    db.applyKey();
    // The file is a fresh temporary one: a crash leaves only that behind, so no journal
    // and no syncing are needed until it is renamed into place.
    db.exec("PRAGMA journal_mode = OFF");
    db.exec("PRAGMA synchronous = OFF");
    db.exec("CREATE TABLE WORDS (word TEXT NOT NULL)");
    if (blockedTable) {
        db.exec("CREATE TABLE BLOCKED (word TEXT NOT NULL)");
    }
    db.exec("BEGIN");
    db.insertAll("INSERT INTO WORDS (word) VALUES (?)", contents.words);
    if (blockedTable) {
        db.insertAll("INSERT INTO BLOCKED (word) VALUES (?)", contents.blocked);
    }
    db.exec("COMMIT");
}

struct Arguments {
    std::filesystem::path blocklist;
    bool keepBlocked = false;
    std::filesystem::path output;
    std::vector<std::filesystem::path> lists;
};

Arguments parse(int argc, char** argv) {
    Arguments a;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--blocklist" && i + 1 < argc) {
            a.blocklist = argv[++i];
        } else if (arg == "--keep-blocked") {
            a.keepBlocked = true;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() < 2) {
        throw std::invalid_argument("usage: mkdict [--blocklist FILE] [--keep-blocked] OUTPUT "
                                    "WORDLIST...");
    }
    a.output = rest.front();
    a.lists.assign(rest.begin() + 1, rest.end());
    return a;
}

Contents contentsOf(const Arguments& a) {
    const std::set<std::string> all = readWords(a.lists);
    const std::set<std::string> blocklist =
        a.blocklist.empty() ? std::set<std::string>{} : readBlocklist(a.blocklist);
    Contents c;
    for (const std::string& w : all) {
        const bool blocked = blocklist.contains(w);
        if (blocked) {
            c.blocked.push_back(w);
        }
        if (!blocked || a.keepBlocked) {
            c.words.push_back(w);
        }
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    try {
        args = parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 2;
    }
    std::filesystem::path temporary = args.output;
    temporary += ".tmp";
    try {
        const Contents contents = contentsOf(args);
        std::filesystem::remove(temporary);
        writeDictionary(temporary, contents, args.keepBlocked);
        std::filesystem::rename(temporary, args.output);
        fmt::print("mkdict: {} words ({} blocked {}) in {}\n", contents.words.size(),
                   contents.blocked.size(), args.keepBlocked ? "marked" : "left out",
                   args.output.string());
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fmt::print(stderr, "mkdict: {}\n", e.what());
        return 1;
    }
    return 0;
}
