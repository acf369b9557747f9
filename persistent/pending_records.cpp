/*
 * Stores match records as JSON lines, and treats whatever it can't parse as damage to be moved
 * aside, not deleted. Both directions go through one field list, so the written keys are the ones
 * the reader demands. Adding a record reads the whole file, renames it away if damaged, then
 * rewrites the readable records plus the new one. Errors come back as text, where an empty string
 * means success.
 */
#include "persistent/pending_records.h"

#include "engine/atomic_file.h"
#include "engine/regular_file.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <type_traits>

namespace lexidice {

namespace {

using nlohmann::json;

// The fields of a record by name, for both directions.
template <typename Record, typename Visit> void eachField(Record& r, Visit&& visit) {
    visit("md5", r.md5);
    visit("name", r.name);
    visit("score", r.score);
    visit("size", r.size);
    visit("errors", r.errors);
    visit("limit_of_errors", r.limit_of_errors);
    visit("time_in_match", r.time_in_match);
    visit("timelim", r.timelim);
    visit("count_of_players", r.count_of_players);
    visit("position", r.position);
    visit("rule", r.rule);
    visit("lang", r.lang);
    visit("wordset", r.wordset);
    visit("count_of_hints", r.count_of_hints);
    visit("directions", r.directions);
    visit("end_state", r.end_state);
    visit("wc", r.wc);
    visit("lc", r.lc);
    visit("xc", r.xc);
}

std::string toLine(const MatchRecord& r) {
    json j = json::object();
    // The visitor gets a const record here and a mutable one in fromLine; eachField deduces which,
    // so a field added there is both written and required on reading.
    eachField(r, [&j](const char* key, const auto& value) { j[key] = value; });
    // dump() escapes line breaks inside strings, so a record can't spread over two lines.
    return j.dump() + "\n";
}

/// Every field present with its own type, numbers whole and in range; otherwise nothing.
std::optional<MatchRecord> fromLine(const std::string& line) {
    // With exceptions off, bad JSON gives a discarded value, which the object test below turns
    // away.
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    MatchRecord r;
    bool ok = true;
    eachField(r, [&](const char* key, auto& value) {
        const auto it = j.find(key);
        if (it == j.end()) {
            ok = false;
        } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            // The visitor can't stop eachField early, so `ok` stays false once a field has failed
            // and later fields are left unassigned.
            ok = ok && it->is_string();
            if (ok) {
                value = it->template get<std::string>();
            }
        } else {
            using Limits = std::numeric_limits<std::int32_t>;
            // A score written as 3.0 parses as floating point and fails here; 2147483648 fails as
            // one above the maximum.
            ok = ok && it->is_number_integer() && *it >= Limits::min() && *it <= Limits::max();
            if (ok) {
                value = it->template get<std::int32_t>();
            }
        }
    });
    if (!ok) {
        return std::nullopt;
    }
    return r;
}

} // namespace

PendingRecords::PendingRecords(const std::filesystem::path& folder) : file_(folder / kFileName) {}

PendingRecords::Contents PendingRecords::read() const {
    Contents out;
    const engine::RegularFileRead file = engine::readRegularFile(file_, kMaxFileBytes);
    if (file.code == std::errc::no_such_file_or_directory) {
        return out;
    }
    if (!file.ok()) {
        out.damage = file.code == std::errc::file_too_large ? "larger than any list of kept records"
                                                            : file.error;
        return out;
    }
    std::istringstream in(std::string(file.bytes.begin(), file.bytes.end()));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Empty lines are counted too, so the number reported matches the one an editor shows.
        ++number;
        if (line.empty()) {
            continue;
        }
        if (auto r = fromLine(line)) {
            out.records.push_back(std::move(*r));
        } else if (out.damage.empty()) {
            // Just the first bad line is named, but reading goes on, so good records after it are
            // still returned.
            out.damage = "line " + std::to_string(number) + " is not a record";
        }
    }
    return out;
}

std::string PendingRecords::add(const MatchRecord& r) {
    Contents kept = read();
    // The move must come before keepOnly, which would otherwise replace the damaged file and lose
    // its unreadable lines.
    if (!kept.damage.empty() && setAside().empty()) {
        return "the kept records file " + file_.string() + " is damaged and cannot be moved";
    }
    kept.records.push_back(r);
    return keepOnly(kept.records);
}

std::string PendingRecords::keepOnly(const std::vector<MatchRecord>& left) {
    if (left.empty()) {
        std::error_code ec;
        // Removing a file that isn't there sets no error, so an empty list with no file counts as
        // success.
        std::filesystem::remove(file_, ec);
        return ec ? "cannot remove " + file_.string() + ": " + ec.message() : std::string();
    }
    std::string text;
    for (const MatchRecord& r : left) {
        text += toLine(r);
    }
    return engine::writeFileAtomically(file_, text);
}

std::filesystem::path PendingRecords::setAside() {
    for (int k = 1; k < 1000; ++k) {
        std::filesystem::path aside = file_.string() + ".damaged" + std::to_string(k);
        std::error_code ec;
        // symlink_status doesn't follow links, so even a dangling link counts as a taken name.
        // With .damaged1 and .damaged2 present, the file becomes .damaged3.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) {
            continue;
        }
        std::filesystem::rename(file_, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

} // namespace lexidice
