/*
 * Looks up short English definitions through the WordNet C library. A lookup opens the database on
 * first use, lowercases the word, then tries its forms under each part of speech until a gloss
 * with text is found, which is trimmed of brackets and examples. One process-wide lock guards the
 * library's shared state, while each object remembers whether its own opening was tried and
 * succeeded.
 */
#include "wordnet/definitions.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>
#include <wn.h>

namespace lexidice::wordnet {

namespace {

// The library's state (its open files, morphstr's buffer) is one per process.
std::mutex& libraryLock() {
    // A local static is built on first use, and the language makes that safe across threads.
    static std::mutex lock;
    return lock;
}

// The library writes its complaints to stderr; the game tells a missing database itself.
int quiet(char* /*message*/) {
    return 0;
}

/// "(gloss; gloss; \"example\")" → "gloss; gloss".
std::string shortGloss(std::string_view defn) {
    std::string_view g = defn;
    if (!g.empty() && g.front() == '(') {
        g.remove_prefix(1);
    }
    // Cutting at the first quoted example drops the closing bracket with it; without an example
    // the bracket is removed separately. So "(a pet; \"my dog\")" and "(a pet)" both give "a pet".
    if (const auto example = g.find("; \""); example != std::string_view::npos) {
        g = g.substr(0, example);
    } else if (!g.empty() && g.back() == ')') {
        g.remove_suffix(1);
    }
    while (!g.empty() && std::isspace(static_cast<unsigned char>(g.back())) != 0) {
        g.remove_suffix(1);
    }
    return std::string(g);
}

/// The gloss of the first sense of `form` as part of speech `pos`; none when it has none.
std::optional<std::string> firstGloss(const std::string& form, int pos) {
    // The library takes a writable, null-terminated char pointer, so it gets a private copy of the
    // word.
    std::vector<char> buffer(form.begin(), form.end());
    buffer.push_back('\0');
    SynsetPtr found = findtheinfo_ds(buffer.data(), pos, SYNS, 1);
    if (found == nullptr) {
        return std::nullopt;
    }
    // The gloss is copied into a string of its own before free_syns releases the memory it came
    // from.
    std::optional<std::string> gloss;
    if (found->defn != nullptr) {
        gloss = shortGloss(found->defn);
    }
    free_syns(found);
    return gloss;
}

/// The word itself, then each base form the library's morphology gives for `pos`.
std::vector<std::string> formsOf(const std::string& word, int pos) {
    std::vector<std::string> forms{word};
    std::vector<char> buffer(word.begin(), word.end());
    buffer.push_back('\0');
    // The first call passes the word and later calls pass null to continue from the library's
    // stored position. The caller must therefore hold the lock throughout.
    for (const char* base = morphstr(buffer.data(), pos); base != nullptr;
         base = morphstr(nullptr, pos)) {
        if (base != word) {
            forms.emplace_back(base);
        }
    }
    return forms;
}

} // namespace

Definitions::Definitions(std::filesystem::path folder, Warn warn)
    : folder_(std::move(folder)), warn_(std::move(warn)) {}

std::filesystem::path Definitions::defaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("WNSEARCHDIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return "/usr/share/wordnet";
}

bool Definitions::available() {
    return open();
}

bool Definitions::open() {
    if (tried_) {
        return open_;
    }
    // Set before any check, so a failure is remembered as well: later calls return false without
    // touching the disk or warning again.
    tried_ = true;
    // With an error code passed, a folder that cannot be read counts as a missing file instead of
    // throwing.
    std::error_code ec;
    for (const char* part : {"noun", "verb", "adj", "adv"}) {
        for (const char* kind : {"index.", "data."}) {
            if (!std::filesystem::is_regular_file(folder_ / (std::string(kind) + part), ec)) {
                if (warn_) {
                    warn_("Definitions: no WordNet database in " + folder_.string() +
                          " (install wordnet-base); found words show \"no definition\"");
                }
                return false;
            }
        }
    }
    const std::lock_guard<std::mutex> hold(libraryLock());
    // A nonzero OpenDB means the process already has a database open, so the setup is skipped and
    // that one is shared.
    if (OpenDB == 0) {
        display_message = quiet;
        // The library finds its database through this variable only.
        setenv("WNSEARCHDIR", folder_.c_str(), 1);
        if (wninit() != 0 || morphinit() != 0) {
            if (warn_) {
                warn_("Definitions: the WordNet database in " + folder_.string() +
                      " cannot be opened; found words show \"no definition\"");
            }
            return false;
        }
    }
    open_ = true;
    return true;
}

std::optional<std::string> Definitions::define(std::string_view word) {
    // open() takes the library lock itself, so it must run before the lock below; the mutex is not
    // recursive.
    if (word.empty() || !open()) {
        return std::nullopt;
    }
    std::string lower;
    for (const char c : word) {
        // The cast keeps bytes above 127 from becoming negative arguments, for which tolower is
        // undefined.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::lock_guard<std::mutex> hold(libraryLock());
    // All forms of one part of speech are tried before the next, so a noun's base form wins over
    // the exact word as a verb. For "Dogs" the noun pass tries "dogs", then base forms such as
    // "dog".
    for (const int pos : {NOUN, VERB, ADJ, ADV}) {
        for (const std::string& form : formsOf(lower, pos)) {
            // An empty gloss does not end the search; the next form or part of speech is tried.
            if (auto gloss = firstGloss(form, pos); gloss && !gloss->empty()) {
                return gloss;
            }
        }
    }
    return std::nullopt;
}

} // namespace lexidice::wordnet
