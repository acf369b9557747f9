// AState: opening the records database, the field question, writing a record, listing and
// removing records. Every request waits for its answer in place (these are plain calls, not
// tasks); a request the plugin does not answer in time counts as failed.
#include "persistent/a_state.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/animator.h"
#include "engine/services.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "persistent/android_caller.h"
#include "persistent/pending_records.h"
#include "persistent/record_lines.h"
#include "persistent/word_sets.h"
#include "plugin/cursor.h"

#include <exception>
#include <fmt/format.h>
#include <iterator>
#include <string>

namespace lexidice {

namespace {

// First entry of the player lists. removeUStat() relies on its place: index 0 means no particular
// player.
constexpr const char* kAllUsers = "ALL USERS";
constexpr double kNoticeSeconds = 4.0;

/// The listing reads these columns of every record, in this order; the rest of a row (its hash,
/// date, counters) would be copied out of the database for nothing.
constexpr const char* kListedColumns =
    "select sc, nm, sz, coe, elm, tim, cpp, pcn, tlm, dir, wst from matches";

// Twenty columns but nineteen placeholders: dt is filled by the database with the local time of
// the write. An existing row that clashes on a unique key is replaced.
constexpr const char* kInsertRecord =
    "insert or replace into matches "
    "(cs, sc, nm, sz, coe, elm, tim, rul, cpp, pcn, tlm, dt, lng, wst, coh, dir, "
    "est, wc, lc, xc) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "datetime('now', 'localtime'), ?, ?, ?, ?, ?, ?, ?, ?)";

std::vector<std::string> insertValues(const MatchRecord& r) {
    using std::to_string;
    // The order must follow the placeholders of kInsertRecord. The first eleven values stand
    // before dt and the other eight after it, so lang comes right after timelim.
    return {r.md5,
            to_string(r.score),
            r.name,
            to_string(r.size),
            to_string(r.errors),
            to_string(r.limit_of_errors),
            to_string(r.time_in_match),
            r.rule,
            to_string(r.position),
            to_string(r.count_of_players),
            to_string(r.timelim),
            r.lang,
            to_string(r.wordset),
            to_string(r.count_of_hints),
            to_string(r.directions),
            to_string(r.end_state),
            to_string(r.wc),
            to_string(r.lc),
            to_string(r.xc)};
}

const char* gameTypeCondition(GTYPE type) {
    switch (type) {
    case GTYPE::single:
        return "pcn = 1";
    case GTYPE::multiple:
        return "pcn > 1";
    case GTYPE::both:
        break;
    }
    // GTYPE::both ends here. There is a condition for every type, so removeRecords() can put it
    // after "where" and append "and" to it.
    return "pcn >= 1";
}

/// Whether the records screen's animated marker `name` is switched on.
bool markerOn(engine::World& world, const char* name) {
    engine::GameObject* o = world.findIncludingInactive(name);
    if (o == nullptr) {
        return false;
    }
    // When the object has an Animator, its enabled flag decides, even if the object itself is
    // inactive. The active flag counts only without one.
    if (auto* anim = o->getComponent<engine::Animator>()) {
        return anim->enabled();
    }
    return o->activeSelf();
}

engine::Dropdown* dropdown(engine::World& world, const char* name) {
    engine::GameObject* o = world.findIncludingInactive(name);
    return o == nullptr ? nullptr : o->getComponent<engine::Dropdown>();
}

} // namespace

// Opens the database, creates the table and its index, then writes the records kept from earlier
// failures. Without a device bridge or a database it logs the error and returns without throwing,
// so the other methods test for an open database themselves.
AState::AState(engine::App& app) : app_(app) {
    con_str = app.dataDir().string() + kDatabaseName;
    if (engine::GameObject* settings = app.world().findIncludingInactive("settings")) {
        ac = settings->getComponent<AndroidCaller>();
    }
    if (ac == nullptr) {
        app.log().error("Records: no device bridge on \"settings\"");
        return;
    }
    // A close acknowledgement of an earlier store would stand in for this open's answer.
    ac->waiticks().erase(con_str);
    ac->opendb(con_str, {});
    const PluginAnswer answer = ac->waitBlocking(con_str);
    const auto* db = std::get_if<lexidice::plugin::DbHandle>(&answer.handle);
    // Three outcomes count as failure: a reported error, an answer that holds no database handle,
    // and a handle that is null.
    if (answer.failed() || db == nullptr || !*db) {
        app.log().error("Records: cannot open " + con_str + ": " +
                        answer.error.value_or("no database"));
        ac->waiticks().erase(con_str);
        return;
    }
    dbconn = *db;
    ac->waiticks().erase(con_str);
    // The table is requested before its index and before the kept records, which need it. These
    // two answers are not waited for here.
    ac->execsql(dbconn, kCreateTable);
    ac->execsql(dbconn, kCreateNameIndex);
    writeKeptRecords();
}

AState::~AState() {
    closeDB();
}

// Sends the statement and waits for its cursor. After a success the caller must read what it needs
// and then call finishQuery(). After a failure the answers are already cleared and there is
// nothing to finish.
std::optional<lexidice::plugin::CursorHandle> AState::query(const std::string& sql,
                                                            const std::vector<std::string>& args) {
    if (!isOpen() || ac == nullptr) {
        app_.log().warning("Records: the database is not open for: " + sql);
        return std::nullopt;
    }
    const PluginAnswer answer = ac->waitBlocking(ac->rawquery(dbconn, sql, args));
    const auto* cursor = std::get_if<lexidice::plugin::CursorHandle>(&answer.handle);
    if (answer.failed() || cursor == nullptr || !*cursor) {
        app_.log().error("Records: " + answer.error.value_or("no cursor") + " for: " + sql);
        ac->waiticks().clear();
        return std::nullopt;
    }
    return *cursor;
}

// Ends what a successful query() began, so the cursor must not be read afterwards. It clears every
// filed answer, not just this query's, and so requests have to run one after another.
void AState::finishQuery(const lexidice::plugin::CursorHandle& cursor) {
    try {
        ac->closecursor(cursor);
    } catch (const std::exception&) {
        // A cursor that cannot be closed holds nothing more than its rows.
    }
    ac->waiticks().clear();
}

// True means that no stored record has this hash: a count of 0 gives true, 1 or more gives false.
// If the query fails or the count cannot be read, the answer is true as well.
bool AState::isSameFieldPattern(const std::string& md5hash) {
    const auto cursor = query("select count(*) from matches where cs = ?", {md5hash});
    if (!cursor) {
        return true;
    }
    std::int32_t count = 0;
    try {
        count = (*cursor)->getInt(0);
    } catch (const std::exception& e) {
        app_.log().error(std::string("Records: ") + e.what());
    }
    finishQuery(*cursor);
    app_.log().error("count of same patterns " + std::to_string(count) + " cs=" + md5hash);
    return count < 1;
}

// Returns an empty text once the write is acknowledged, otherwise the error. The caller must have
// made sure that the database is open.
std::string AState::insert(const MatchRecord& r) {
    const std::string key = ac->execsql(dbconn, kInsertRecord, insertValues(r));
    const PluginAnswer answer = ac->waitBlocking(key);
    ac->waiticks().erase(key); // a retry files its answer under the same key
    return answer.failed() ? *answer.error : std::string();
}

// Stores one finished record and then closes the database whatever the outcome, so it is the last
// thing done with this object's connection. The record is written at the first or second try, or
// else handed to keepForLater().
void AState::saveRecord(const MatchRecord& r) {
    // This reason stands only if the database is not open; otherwise insert() overwrites it. An
    // empty text means the record was written.
    std::string why = "the records database is not open";
    try {
        if (isOpen() && ac != nullptr) {
            why = insert(r);
            if (!why.empty()) {
                // The busy wait has passed already; a second try catches a lock released
                // just after it, or a transient failure of the first statement.
                app_.log().warning("Records: the record was not written (" + why +
                                   "); trying once more");
                why = insert(r);
            }
        }
    } catch (const std::exception& e) {
        // An exception is treated like a refused write, so the record is still kept. If the first
        // try throws, there is no second one.
        why = e.what();
    }
    if (!why.empty()) {
        app_.log().error("KOLTEN SQL ERROR " + why);
        keepForLater(r);
    }
    closeDB();
}

// Puts the record into a file that writeKeptRecords() reads when the database is next opened. The
// player is told either way, with a different notice if even the file cannot be written.
void AState::keepForLater(const MatchRecord& r) {
    PendingRecords pending(app_.dataDir());
    const std::string failure = pending.add(r);
    if (failure.empty()) {
        app_.log().warning("Records: the record of " + r.md5 + " is kept in " +
                           pending.file().string());
        app_.services().showNotice(kKeptNotice, kNoticeSeconds);
        return;
    }
    app_.log().error("Records: the record of " + r.md5 + " is lost: " + failure);
    app_.services().showNotice(kLostNotice, kNoticeSeconds);
}

// Tries to move the records of the pending file into the database. If the file is damaged, the
// records that could be read are still tried, and the file itself is first set aside.
void AState::writeKeptRecords() {
    PendingRecords pending(app_.dataDir());
    const PendingRecords::Contents kept = pending.read();
    bool mayRewrite = true;
    if (!kept.damage.empty()) {
        const std::filesystem::path aside = pending.setAside();
        // If the damaged file cannot be moved, it stays as it is. Records written in this pass
        // then remain in it and are tried again at the next opening.
        mayRewrite = !aside.empty(); // rewriting in place would drop the damaged lines
        app_.log().error("Records: the kept records file " + pending.file().string() + " is " +
                         "damaged (" + kept.damage + "); " +
                         (aside.empty() ? "it cannot be moved" : "set aside as " + aside.string()));
    } else if (kept.records.empty()) {
        return;
    }
    // Holds what must stay in the file, in its old order. With five kept records and the third
    // refused, two are written and left ends up with three.
    std::vector<MatchRecord> left;
    for (const MatchRecord& r : kept.records) {
        if (!left.empty()) {
            left.push_back(r); // the database refused the one before: spare each its wait
        } else if (const std::string why = insert(r); !why.empty()) {
            app_.log().warning("Records: the kept records are still not written: " + why);
            left.push_back(r);
        }
    }
    // Only now, with every written record acknowledged, do they leave the file.
    if (const std::string failure = mayRewrite ? pending.keepOnly(left) : std::string();
        !failure.empty()) {
        app_.log().error("Records: " + failure);
    }
    if (left.size() < kept.records.size()) {
        app_.log().info("Records: " + std::to_string(kept.records.size() - left.size()) +
                        " kept records written");
    }
}

void AState::closeDB() {
    if (!isOpen() || ac == nullptr) {
        return;
    }
    // An older answer under the same key would end the wait below at once, before the close is
    // acknowledged.
    ac->waiticks().erase(con_str);
    ac->closedb(dbconn);
    closed_ = true;
    // The acknowledgement is filed under the database's path, the key of the next store's
    // open answer: wait for it here so that it never stands in for that answer.
    (void)ac->waitBlocking(con_str);
    ac->waiticks().clear();
    app_.log().info("Connection closed ");
}

// The list starts with kAllUsers even if the query fails. Grouping gives each name once, and if
// reading breaks off, the names read so far are kept.
std::vector<std::string> AState::userNames() {
    std::vector<std::string> users{kAllUsers};
    const auto cursor = query("Select nm from matches group by nm", {});
    if (!cursor) {
        return users;
    }
    try {
        // The cursor already stands on its first row when it arrives, so the end is tested before
        // the first read and the move comes last. An empty result adds nothing.
        for (; !(*cursor)->isAfterLast(); (*cursor)->moveToNext()) {
            users.push_back((*cursor)->getString(0));
        }
    } catch (const std::exception& e) {
        app_.log().warning(std::string("Records: player list: ") + e.what());
    }
    finishQuery(*cursor);
    return users;
}

// Runs three queries in turn: names, count, rows. Each is finished before the next starts, since
// finishQuery() clears all answers. A query that fails leaves its part of the listing empty or
// zero, and the rest is still shown.
RecordsListing AState::loadStats(const RecordsFilter& filter) {
    RecordsListing out;
    out.users = userNames();
    // Reset first, so that a failed count shows 0 and not the number of an earlier listing.
    rcnt = 0;
    if (const auto count =
            query("select count(*) from matches " + filter.where + filter.orderby, filter.args)) {
        try {
            rcnt = (*count)->getInt(0);
        } catch (const std::exception& e) {
            app_.log().error(std::string("Records: count: ") + e.what());
        }
        finishQuery(*count);
    }
    out.rcnt = rcnt;
    out.content = recordNumberLines(rcnt, filter.otry);
    // Nothing is put between the table name and filter.where, so the filter has to bring its own
    // leading space. Both queries use the same conditions and arguments, which keeps the count in
    // step with the rows.
    if (const auto rows =
            query(std::string(kListedColumns) + filter.where + filter.orderby, filter.args)) {
        const lexidice::plugin::CursorHandle& c = *rows;
        try {
            // The column numbers are positions in kListedColumns, from 0 for sc to 10 for wst, so
            // the two must be changed together. Each record adds to all the texts in the same
            // pass, which keeps the columns of the screen side by side.
            for (; !c->isAfterLast(); c->moveToNext()) {
                fmt::format_to(std::back_inserter(out.score), "{}\n", c->getInt(0));
                out.name += c->getString(1);
                out.name += '\n';
                fmt::format_to(std::back_inserter(out.size), "{}\n", c->getInt(2));
                appendErrorLine(out.error, c->getInt(3), c->getInt(4));
                appendRuleLine(out.rule, c->getInt(9));
                appendTimeLine(out.time, c->getInt(5), c->getInt(8));
                appendPositionLine(out.pos, c->getInt(6), c->getInt(7));
                out.wset += wordSetLabel(c->getInt(10));
                out.wset += '\n';
            }
        } catch (const std::exception& e) {
            app_.log().error(std::string("Records: rows: ") + e.what());
        }
        finishQuery(c);
    }
    showListing(out);
    return out;
}

void AState::showListing(const RecordsListing& l) {
    engine::World& world = app_.world();
    for (const char* name : {"QBUSERS", "USRDEL"}) {
        if (engine::Dropdown* d = dropdown(world, name)) {
            d->clearOptions();
            d->addOptions(l.users);
            // In a list of two or more entries, going through 1 makes the next call a real change
            // even if 0 was selected before.
            d->setValue(1);
            d->setValue(0);
        }
    }
    const std::pair<const char*, const std::string*> texts[] = {
        {"content", &l.content}, {"score", &l.score}, {"name", &l.name},
        {"size", &l.size},       {"time", &l.time},   {"error", &l.error},
        {"rule", &l.rule},       {"pos", &l.pos},     {"wset", &l.wset}};
    for (const auto& [name, value] : texts) {
        engine::GameObject* o = world.findIncludingInactive(name);
        // A missing object or one without a Text is skipped, so a screen may show only some of the
        // columns.
        if (auto* t = o == nullptr ? nullptr : o->getComponent<engine::Text>()) {
            t->text = *value;
        }
    }
}

// Without a name it removes the records of all players for that game type. For "Ann" and
// GTYPE::multiple the statement reads "delete from matches where pcn > 1 and nm = ?".
void AState::removeRecords(const std::optional<std::string>& name, GTYPE type) {
    if (!isOpen() || ac == nullptr) {
        app_.log().warning("Records: the database is not open; nothing removed");
        return;
    }
    std::string sql = std::string("delete from matches where ") + gameTypeCondition(type);
    std::vector<std::string> args;
    if (name) {
        // Exact and case-sensitive: "Player 1" and "PLAYER 1" are different players.
        sql += " and nm = ?";
        // The name is bound as an argument, so quotes in it cannot break the statement.
        args.push_back(*name);
    }
    const PluginAnswer answer = ac->waitBlocking(ac->execsql(dbconn, sql, args));
    if (answer.failed()) {
        app_.log().error("Records: cannot remove: " + *answer.error);
    }
    ac->waiticks().clear();
}

// Reads the choice from the screen, two markers for the game type and a list for the player,
// removes the matching records and returns a fresh listing.
RecordsListing AState::removeUStat(const RecordsFilter& filter) {
    engine::World& world = app_.world();
    const bool mp = markerOn(world, "mpfirehand");
    const bool sp = markerOn(world, "spfirehand");
    // Both markers on means both types and only the first means multiple. Only the second, or
    // neither, means single.
    const GTYPE type = mp && sp ? GTYPE::both : mp ? GTYPE::multiple : GTYPE::single;
    engine::Dropdown* users = dropdown(world, "USRDEL");
    if (users == nullptr) {
        // Without the list there is no choice of player: removing every record would be a guess.
        app_.log().warning("Records: no player list USRDEL; nothing removed");
        return loadStats(filter);
    }
    const int selected = users->value();
    // Entry 0 is kAllUsers, so only a higher index names one player.
    if (selected > 0 && static_cast<std::size_t>(selected) < users->options().size()) {
        // A copy, because clearOptions() below empties the list it is taken from.
        std::vector<std::string> left = users->options();
        removeRecords(left[static_cast<std::size_t>(selected)], type);
        left.erase(left.begin() + selected);
        users->clearOptions();
        users->addOptions(left);
    } else {
        removeRecords(std::nullopt, type);
        users->clearOptions();
    }
    users->setValue(0);
    // The lists are filled again from the database here, so a player who still has records of the
    // other game type reappears in them.
    return loadStats(filter);
}

} // namespace lexidice
