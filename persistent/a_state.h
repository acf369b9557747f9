// AState: the match records store. One record per field (its pattern hash `cs`) in the table
// `matches` of the records database, reached through the device bridge on "settings". An
// instance lives for one use: it opens its own handle when made and closes it with closeDB
// (saveRecord closes it itself).
//
//     AState a(app);
//     if (a.isSameFieldPattern(hash)) a.saveRecord(record);   // a new field: no question
#pragma once

#include "persistent/match_record.h"
#include "plugin/handles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace lexidice {

class AndroidCaller;

/// Which records the records screen's choices cover, by number of players.
enum class GTYPE { single, multiple, both };

/// The records screen's filter: `where` and `orderby` are appended to the listing statements,
/// `args` are the values bound to the filter's placeholders (a player name).
struct RecordsFilter {
    std::string where; ///< e.g. " where pcn>=1 and nm = ?"; empty: every record
    std::vector<std::string> args;
    std::string orderby = " ";
    bool otry = true; ///< numbers count up (true) or down
};

/// The texts of the records list, one line per record in each column.
struct RecordsListing {
    std::vector<std::string> users; ///< "ALL USERS", then every name in the table
    std::int32_t rcnt = 0;
    std::string content, score, name, size, time, error, rule, pos;
    std::string wset; ///< the word set's short label (word_sets.h)
};

class AState {
public:
    /// The records database, appended to the data folder path.
    static constexpr const char* kDatabaseName = "/A18BF316D640CFF45AAE1FDA11CC52B8";
    static constexpr const char* kCreateTable =
        "CREATE TABLE IF NOT EXISTS 'matches'('cs' TEXT UNIQUE,'sc' INTEGER,'nm' TEXT,'sz' "
        "INTEGER,'coe' INTEGER,'elm' INTEGER,'tim' INTEGER,'rul' TEXT,'cpp' INTEGER,'pcn' "
        "INTEGER,'tlm' INTEGER,'dt' INTEGER,'lng' INTEGER,'wst' INTEGER,'coh' INTEGER,'dir' "
        "INTEGER,'est' INTEGER,'wc' INTEGER,'lc' INTEGER,'xc' INTEGER)";

    /// The player list groups the records by name and the filter picks one player's: both read
    /// this index instead of sorting the whole table.
    static constexpr const char* kCreateNameIndex =
        "CREATE INDEX IF NOT EXISTS 'matches_nm' ON 'matches'('nm')";

    /// Told when a record could not be written now and is kept for the next time.
    static constexpr const char* kKeptNotice =
        "The record could not be saved now; it is kept and will be saved next time.";
    static constexpr const char* kLostNotice = "The record could not be saved.";

    /// Opens the records database (created when absent), sends the CREATE statement and
    /// writes the records kept from earlier failed writes. Without the bridge, or when the
    /// open fails, every later call is a logged no-op.
    explicit AState(engine::App& app);
    /// Closes the database when closeDB was never called.
    ~AState();
    AState(const AState&) = delete;
    AState& operator=(const AState&) = delete;

    /// True when no record of the field `md5hash` exists yet.
    bool isSameFieldPattern(const std::string& md5hash);
    /// Inserts the record, replacing one of the same field, then closes the database. Waits
    /// for the insert's answer and tries once more after a failure; a record still not
    /// written is kept for a later store, and the player is told.
    void saveRecord(const MatchRecord& r);
    /// Lists the records that `filter` selects; also fills the records screen's lists and
    /// texts (QBUSERS, USRDEL, content, score, …) where the screen has them.
    RecordsListing loadStats(const RecordsFilter& filter);
    /// Deletes the records of player `name` (every player when empty) of game type `type`.
    void removeRecords(const std::optional<std::string>& name, GTYPE type);
    /// The records screen's remove action: the game type from the markers "mpfirehand" and
    /// "spfirehand", the player from USRDEL; then lists again.
    RecordsListing removeUStat(const RecordsFilter& filter);
    /// Closes the database unless this store has closed it already; returns once the close is
    /// acknowledged (every statement sent before it has run).
    void closeDB();

    bool isOpen() const { return static_cast<bool>(dbconn) && !closed_; }

    std::string con_str;
    lexidice::plugin::DbHandle dbconn;
    AndroidCaller* ac = nullptr;
    std::int32_t rcnt = 0;

private:
    std::optional<lexidice::plugin::CursorHandle> query(const std::string& sql,
                                                        const std::vector<std::string>& args);
    void finishQuery(const lexidice::plugin::CursorHandle& cursor);
    /// Sends the insert and waits for its answer; empty when acknowledged, else why not.
    std::string insert(const MatchRecord& r);
    void keepForLater(const MatchRecord& r);
    void writeKeptRecords();
    std::vector<std::string> userNames();
    void showListing(const RecordsListing& listing);

    engine::App& app_;
    bool closed_ = false;
};

} // namespace lexidice
