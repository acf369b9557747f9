// PendingRecords: the records the database could not take when their match ended, kept in
// the data folder, one JSON object a line, until a later records store writes them. Every
// change replaces the whole file atomically, so a kill at any moment leaves the old list or
// the new one; a record leaves the file only after the database has acknowledged it.
#pragma once

#include "persistent/match_record.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lexidice {

class PendingRecords {
public:
    static constexpr const char* kFileName = "records_pending.jsonl";
    /// Far beyond what years of locked databases would leave; a larger file is damage.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    explicit PendingRecords(const std::filesystem::path& folder);

    const std::filesystem::path& file() const { return file_; }

    struct Contents {
        std::vector<MatchRecord> records; ///< every line that reads as a record
        /// Why the file is not wholly a list of records (a bad line, not a regular file, too
        /// large); empty when it is, or when there is no file.
        std::string damage;
    };
    Contents read() const;

    /// Keeps `r` with the records already kept; empty on success, else why it is not kept.
    std::string add(const MatchRecord& r);
    /// Leaves only `left` in the file, removing it when `left` is empty; empty on success.
    std::string keepOnly(const std::vector<MatchRecord>& left);
    /// Renames the file to a free "<name>.damaged<k>" next to it so that nothing in it is
    /// lost; returns the new path, or empty when it could not be moved.
    std::filesystem::path setAside();

private:
    std::filesystem::path file_;
};

} // namespace lexidice
