#include "like_function.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace lexidice::plugin {

namespace {

using Byte = unsigned char;

// Decoding as SQLite decodes, so that malformed text matches as it does there: a lead byte
// takes whatever continuation bytes follow, and overlong forms, surrogates and U+FFFE/FFFF
// read as U+FFFD. A stray continuation byte reads as itself.
constexpr Byte kLeadBits[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

std::uint32_t readChar(const Byte*& z) {
    std::uint32_t c = *z++;
    if (c >= 0xc0) {
        c = kLeadBits[c - 0xc0];
        while ((*z & 0xc0) == 0x80) {
            c = (c << 6) + (0x3f & *z++);
        }
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) {
            c = 0xFFFD;
        }
    }
    return c;
}

constexpr std::uint32_t kAnyRun = '%';
constexpr std::uint32_t kAnyOne = '_';

bool isAsciiLetter(std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only ASCII letters have another case.
Byte fold(Byte c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Byte>(c | 0x20) : c;
}

enum class Outcome { Match, NoMatch, NoMatchAnywhere };

// SQLite's backtracking matcher. NoMatchAnywhere stops the search of every enclosing '%'
// at once: if the rest of the pattern fails here it fails at every later start too.
Outcome compare(const Byte* pattern, const Byte* text, std::uint32_t escape) {
    const Byte* escaped = nullptr; // one past the last escaped pattern character
    std::uint32_t c = 0;
    while ((c = readChar(pattern)) != 0) {
        if (c == kAnyRun) {
            while ((c = readChar(pattern)) == kAnyRun || c == kAnyOne) {
                if (c == kAnyOne && readChar(text) == 0) {
                    return Outcome::NoMatchAnywhere;
                }
            }
            if (c == 0) {
                return Outcome::Match;
            }
            if (c == escape) {
                c = readChar(pattern);
                if (c == 0) {
                    return Outcome::NoMatchAnywhere;
                }
            }
            if (c <= 0x80) {
                // Bytewise: an ASCII byte never sits inside a multi-byte character.
                std::uint32_t lower = c;
                std::uint32_t upper = c;
                if (isAsciiLetter(c)) {
                    lower = c | 0x20;
                    upper = c & ~0x20u;
                }
                std::uint32_t t = 0;
                while ((t = *text++) != 0) {
                    if (t != lower && t != upper) {
                        continue;
                    }
                    const Outcome rest = compare(pattern, text, escape);
                    if (rest != Outcome::NoMatch) {
                        return rest;
                    }
                }
            } else {
                std::uint32_t t = 0;
                while ((t = readChar(text)) != 0) {
                    if (t != c) {
                        continue;
                    }
                    const Outcome rest = compare(pattern, text, escape);
                    if (rest != Outcome::NoMatch) {
                        return rest;
                    }
                }
            }
            return Outcome::NoMatchAnywhere;
        }
        if (c == escape) {
            c = readChar(pattern);
            if (c == 0) {
                return Outcome::NoMatch;
            }
            escaped = pattern;
        }
        const std::uint32_t t = readChar(text);
        if (c == t) {
            continue;
        }
        if (c < 0x80 && t < 0x80 && fold(static_cast<Byte>(c)) == fold(static_cast<Byte>(t))) {
            continue;
        }
        if (c == kAnyOne && pattern != escaped && t != 0) {
            continue;
        }
        return Outcome::NoMatch;
    }
    return *text == 0 ? Outcome::Match : Outcome::NoMatch;
}

// The field generator's patterns are a run of '%' and then letters and '_', all ASCII: on
// ASCII text such a pattern matches exactly when the text's tail (or, without the run, the
// whole text) matches letter for letter, so no backtracking is needed. Anything else, in
// the pattern or in a text, goes to compare().
class Plan {
public:
    explicit Plan(const Byte* pattern) : pattern_(reinterpret_cast<const char*>(pattern)) {
        std::size_t i = 0;
        while (pattern_[i] == '%') {
            ++i;
        }
        anyPrefix_ = i > 0;
        for (; i < pattern_.size(); ++i) {
            const auto c = static_cast<Byte>(pattern_[i]);
            if (c >= 0x80 || c == '%') {
                simple_ = false;
                return;
            }
            tail_.push_back(static_cast<char>(fold(c)));
        }
    }

    bool matches(const Byte* text) const {
        if (!simple_) {
            return compare(pattern(), text, 0) == Outcome::Match;
        }
        std::size_t length = 0;
        for (; text[length] != 0; ++length) {
            if (text[length] >= 0x80) {
                return compare(pattern(), text, 0) == Outcome::Match;
            }
        }
        if (length < tail_.size() || (!anyPrefix_ && length != tail_.size())) {
            return false;
        }
        const Byte* start = text + (length - tail_.size());
        for (std::size_t i = 0; i < tail_.size(); ++i) {
            const auto want = static_cast<Byte>(tail_[i]);
            if (want != kAnyOne && fold(start[i]) != want) {
                return false;
            }
        }
        return true;
    }

private:
    const Byte* pattern() const { return reinterpret_cast<const Byte*>(pattern_.c_str()); }

    std::string pattern_;
    std::string tail_; // folded; '_' stands for any one character
    bool anyPrefix_ = false;
    bool simple_ = true;
};

int charCount(const Byte* z) {
    int count = 0;
    while (*z != 0) {
        if (*z++ >= 0xc0) {
            while ((*z & 0xc0) == 0x80) {
                ++z;
            }
        }
        ++count;
    }
    return count;
}

void deletePlan(void* plan) {
    delete static_cast<Plan*>(plan);
}

void like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // A plan exists only for a constant pattern that passed the checks below.
    if (argc == 2) {
        if (const auto* plan = static_cast<const Plan*>(sqlite3_get_auxdata(context, 0))) {
            const Byte* text = sqlite3_value_text(argv[1]);
            if (text != nullptr) {
                sqlite3_result_int(context, plan->matches(text) ? 1 : 0);
            }
            return;
        }
    }
    const Byte* pattern = sqlite3_value_text(argv[0]);
    const Byte* text = sqlite3_value_text(argv[1]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    if (patternBytes >
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    std::uint32_t escape = 0;
    if (argc == 3) {
        const Byte* escapeText = sqlite3_value_text(argv[2]);
        if (escapeText == nullptr) {
            return;
        }
        if (charCount(escapeText) != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = readChar(escapeText);
    }
    if (pattern == nullptr || text == nullptr) {
        return;
    }
    sqlite3_result_int(context, likeMatches(pattern, text, escape) ? 1 : 0);
    if (argc == 2) {
        // SQLite keeps the plan while the pattern stays the same; without memory for it
        // every row simply takes this path.
        try {
            auto plan = std::make_unique<Plan>(pattern);
            sqlite3_set_auxdata(context, 0, plan.release(), &deletePlan);
        } catch (const std::bad_alloc&) {
        }
    }
}

} // namespace

bool likeMatches(const unsigned char* pattern, const unsigned char* text, std::uint32_t escape) {
    return compare(pattern, text, escape) == Outcome::Match;
}

int registerLike(sqlite3* db) {
    for (const int args : {2, 3}) {
        const int rc = sqlite3_create_function(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                               nullptr, &like, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

} // namespace lexidice::plugin
