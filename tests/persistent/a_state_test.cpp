// The records store on a real records database: the field question, the record's columns,
// replacing a record, the listing and removing records by player and game type.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "persistent/a_state.h"
#include "persistent/android_caller.h"
#include "persistent/device_link.h"
#include "persistent/pending_records.h"
#include "plugin/cursor.h"
#include "test_app.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>

using namespace lexidice;

namespace {

// Runs AState against a real database file in a temporary directory and reads the result back
// through a separate connection. save opens a store of its own for each record, while rows sends
// SQL through the AndroidCaller and waits for each answer under its key in waiticks. Old answers
// have to be cleared there before a key is used again. The derived KeptRecords adds locks and the
// file of records that could not be written. The directory is declared before the app because the
// app is built from its path.
class Records : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    engine::App app{testing_support::testOptions(dir.path())};
    AndroidCaller& ac = app.world().create("settings").addComponent<AndroidCaller>();

    static MatchRecord record(const std::string& cs, const std::string& name, int players = 1) {
        MatchRecord r;
        r.md5 = cs;
        r.name = name;
        r.score = 70;
        r.size = 5;
        r.errors = 2;
        r.limit_of_errors = 3;
        r.time_in_match = 95;
        r.timelim = 2;
        r.count_of_players = players;
        // A lone player has position 1; with more players it is 2, so that a listing can tell the
        // position from the player count.
        r.position = players > 1 ? 2 : 1;
        r.count_of_hints = 1;
        r.directions = 255;
        r.end_state = 1;
        r.wc = 4;
        r.lc = 17;
        r.xc = 1;
        return r;
    }
    // The store is a temporary and is gone when the statement ends, so the next one starts afresh.
    void save(const MatchRecord& r) { AState(app).saveRecord(r); }
    /// Every row of `sql` on the records file, as text, through a handle of the test's own.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        const std::string path = app.dataDir().string() + AState::kDatabaseName;
        // The path is the key for the answer to opendb. An older answer left under it could be
        // taken for the new one.
        ac.waiticks().erase(path);
        ac.opendb(path, {});
        auto db = std::get<plugin::DbHandle>(ac.waitBlocking(path).handle);
        ac.waiticks().erase(path); // the close acknowledgement comes under the same key
        // rawquery returns the key under which its answer arrives, and that answer holds the
        // cursor.
        auto cursor = std::get<plugin::CursorHandle>(ac.waitBlocking(ac.rawquery(db, sql)).handle);
        std::vector<std::vector<std::string>> out;
        // The cursor is already on the first row when it arrives, so the loop reads before it
        // moves. An empty result is past its last row at once and gives no rows.
        for (; !cursor->isAfterLast(); cursor->moveToNext()) {
            out.emplace_back();
            // The number of columns is not asked for: reading past the last one throws
            // CursorError, and that ends the row.
            for (int c = 0;; ++c) {
                try {
                    out.back().push_back(cursor->getString(c));
                } catch (const plugin::CursorError&) {
                    break;
                }
            }
        }
        ac.closedb(db);
        // Waits until the file is closed, then drops the answers left over so that they cannot mix
        // with those of the next call.
        ac.waitBlocking(path);
        ac.waiticks().clear();
        return out;
    }
};

TEST_F(Records, ANewFieldIsUnknownUntilRecordedAndASecondRecordReplacesTheFirst) {
    const std::string cs(32, 'a');
    {
        AState a(app);
        // Despite its name, the method returns true when the field has no record yet.
        EXPECT_TRUE(a.isSameFieldPattern(cs));
    }
    save(record(cs, "ANNA"));
    {
        AState a(app);
        EXPECT_FALSE(a.isSameFieldPattern(cs));
        EXPECT_TRUE(a.isSameFieldPattern(std::string(32, 'b')));
        a.closeDB();
    }
    // The same field hash with another score must replace the row: one row remains, and it holds
    // 90.
    MatchRecord again = record(cs, "ANNA");
    again.score = 90;
    save(again);
    const auto all = rows("select cs, sc from matches");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0][1], "90");
}

TEST_F(Records, EveryColumnHoldsItsValueInTableOrderWithTheDateOfTheWrite) {
    // The quote in the name must reach the table unchanged, and so must the value -1 in the two
    // limits.
    MatchRecord r = record("0123456789abcdef0123456789abcdef", "O'NEIL");
    r.limit_of_errors = -1;
    r.timelim = -1;
    save(r);
    const auto all = rows("select *, typeof(sc), typeof(lng), typeof(dt) from matches");
    ASSERT_EQ(all.size(), 1u);
    // The values stand in table order. Entry 11 is left empty because it is the time of the write,
    // which is checked by its form further down.
    const std::vector<std::string> want = {r.md5,     "70",  "O'NEIL", "5",  "2",  "-1",  "95",
                                           "DEFAULT", "1",   "1",      "-1", "",   "eng", "0",
                                           "1",       "255", "1",      "4",  "17", "1"};
    // The three extra columns are the typeof results, at 20 to 22.
    ASSERT_EQ(all[0].size(), want.size() + 3);
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (i != 11) {
            EXPECT_EQ(all[0][i], want[i]) << "column " << i;
        }
    }
    EXPECT_TRUE(std::regex_match(all[0][11], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << all[0][11];
    EXPECT_EQ(all[0][20], "integer");
    EXPECT_EQ(all[0][21], "text");
}

TEST_F(Records, AnEmptyTableListsOnlyAllUsersAndNoLines) {
    AState a(app);
    const RecordsListing l = a.loadStats({});
    EXPECT_EQ(l.users, std::vector<std::string>{"ALL USERS"});
    EXPECT_EQ(l.rcnt, 0);
    for (const std::string* t : {&l.content, &l.score, &l.name, &l.time, &l.error, &l.pos}) {
        EXPECT_EQ(*t, "");
    }
    a.closeDB();
}

TEST_F(Records, ListingFillsTheScreensListsAndColumnsInTheFiltersOrder) {
    MatchRecord solo = record(std::string(32, '1'), "ANNA");
    solo.limit_of_errors = 3;
    solo.errors = 3;
    MatchRecord party = record(std::string(32, '2'), "BOB", 3);
    party.directions = 15;
    party.limit_of_errors = -1;
    party.errors = 5;
    party.timelim = -1;
    party.time_in_match = 3725;
    save(solo);
    save(party);
    engine::World& w = app.world();
    // loadStats finds the screen's objects by name, so they must exist before it runs. Only two
    // are created here; the other columns are checked in the returned listing.
    auto& users = w.create("USRDEL").addComponent<engine::Dropdown>();
    auto& error = w.create("error").addComponent<engine::Text>();
    AState a(app);
    RecordsFilter f;
    f.where = " where pcn>=1 and nm like ?";
    f.args = {"%"};
    // Both records score 70, so the row id decides and BOB, saved later, comes first.
    f.orderby = " order by sc desc, _rowid_ desc ";
    const RecordsListing l = a.loadStats(f);
    EXPECT_EQ(l.users, (std::vector<std::string>{"ALL USERS", "ANNA", "BOB"}));
    EXPECT_EQ(users.options(), l.users);
    EXPECT_EQ(l.rcnt, 2);
    EXPECT_EQ(l.content, "1\n2\n");
    EXPECT_EQ(l.name, "BOB\nANNA\n");
    // Without a limit (-1) BOB's errors are a bare 5; ANNA's 3 errors with a limit of 3 show as
    // 3/3 in red.
    EXPECT_EQ(l.error, "5\n<color='red'>3/3</color>\n");
    EXPECT_EQ(error.text, l.error);
    EXPECT_EQ(l.rule, "←↕→\n↘↖←↕→↗↙\n");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. BOB played without a time limit and gets
    // the other colour; ANNA's 95 seconds, under a limit, are red.
    EXPECT_EQ(l.time, "<color='#2FF'>01:02:05</color>\n<color='red'>00:01:35</color>\n");
    // Position 2 of 3 players reads 2/3; a lone player shows the position alone.
    EXPECT_EQ(l.pos, "2/3\n1\n");
    a.closeDB();
}

TEST_F(Records, RemovingANameMatchesItLiterallyPerGameType) {
    // The six names tell an exact match from an SQL pattern: as a LIKE pattern, A%B would also
    // take AXB, A_B and, since SQLite ignores ASCII case there, a%b.
    save(record(std::string(32, '1'), "A%B"));
    save(record(std::string(32, '2'), "AXB"));
    save(record(std::string(32, '3'), "O'NEIL"));
    save(record(std::string(32, '4'), "O'NEIL", 2));
    save(record(std::string(32, '5'), "A_B", 2));
    save(record(std::string(32, '6'), "a%b"));
    const auto names = [&] {
        std::string out;
        for (const auto& r : rows("select nm, pcn from matches order by cs")) {
            out += r[0] + "/" + r[1] + " ";
        }
        return out;
    };
    {
        AState a(app);
        a.removeRecords("A%B", GTYPE::both);
        a.removeRecords("O'NEIL", GTYPE::single);
        a.closeDB();
    }
    // Gone are A%B and the single-player O'NEIL; the O'NEIL record with two players stays.
    EXPECT_EQ(names(), "AXB/1 O'NEIL/2 A_B/2 a%b/1 ");
    {
        AState a(app);
        // No name means every player, so the two records with two players go and the single-player
        // ones stay.
        a.removeRecords(std::nullopt, GTYPE::multiple);
        a.closeDB();
    }
    EXPECT_EQ(names(), "AXB/1 a%b/1 ");
}

TEST_F(Records, RemoveUStatTakesThePlayerFromTheListAndTheTypeFromTheMarkers) {
    save(record(std::string(32, '1'), "ANNA"));
    save(record(std::string(32, '2'), "ANNA", 2));
    save(record(std::string(32, '3'), "BOB"));
    engine::World& w = app.world();
    auto& users = w.create("USRDEL").addComponent<engine::Dropdown>();
    // The active markers choose the game type: with only spfirehand active, just single-player
    // records are removed.
    w.create("spfirehand").setActive(true);
    w.create("mpfirehand").setActive(false);
    AState a(app);
    // The listing has to run first, because it fills the dropdown from which entry 1 is chosen.
    a.loadStats({});
    users.setValue(1); // ANNA
    RecordsListing l = a.removeUStat({});
    EXPECT_EQ(l.name, "ANNA\nBOB\n"); // her multiplayer record stays
    // The choice must return to entry 0, "ALL USERS"; the removal below relies on that.
    EXPECT_EQ(users.value(), 0);
    // "ALL USERS" with both markers: every record goes.
    w.findIncludingInactive("mpfirehand")->setActive(true);
    l = a.removeUStat({});
    EXPECT_EQ(l.rcnt, 0);
    EXPECT_EQ(users.options(), std::vector<std::string>{"ALL USERS"});
    a.closeDB();
}

TEST_F(Records, WithoutTheBridgeEveryCallIsANoOp) {
    // This object carries the AndroidCaller, so `ac` must not be used, not even through rows,
    // after the frame below has run.
    app.world().destroy(*app.world().findIncludingInactive("settings"));
    testing_support::runFrames(app, 1);
    AState a(app);
    EXPECT_FALSE(a.isOpen());
    // Without a database no field counts as recorded, so the answer is true.
    EXPECT_TRUE(a.isSameFieldPattern(std::string(32, 'a')));
    a.saveRecord(record(std::string(32, 'a'), "ANNA"));
    EXPECT_TRUE(app.log().contains("KOLTEN SQL ERROR "));
}

} // namespace

// ---- records the database cannot take ----

class KeptRecords : public Records {
protected:
    // Locked calls give up after 20 ms, which keeps the tests with a held lock short.
    KeptRecords() { deviceLink(app).plugin->setBusyTimeout(std::chrono::milliseconds(20)); }

    std::string path() const { return app.dataDir().string() + AState::kDatabaseName; }
    std::filesystem::path keptFile() const { return app.dataDir() / PendingRecords::kFileName; }
    // A missing file gives an empty string, because the stream then has nothing to read.
    std::string keptText() const {
        std::ifstream in(keptFile());
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// A second connection of the test's own that holds the lock `begin` takes.
    plugin::DbHandle lock(const std::string& begin) {
        ac.waiticks().erase(path());
        ac.opendb(path(), {});
        auto db = std::get<plugin::DbHandle>(ac.waitBlocking(path()).handle);
        ac.waiticks().clear();
        // The lock must really be held, or the tests would pass through an open database without
        // noticing.
        EXPECT_FALSE(ac.waitBlocking(ac.execsql(db, begin)).failed());
        ac.waiticks().clear();
        return db;
    }
    void unlock(const plugin::DbHandle& db) {
        ac.closedb(db); // ends its transaction
        // The next store may open only after the close is confirmed, since the lock lasts until
        // then.
        ac.waitBlocking(path());
        ac.waiticks().clear();
    }
    // Counts exact matches. The app keeps its notices between the passes of a loop, so callers
    // compare with an earlier count.
    long notices(const std::string& text) {
        const auto& all = app.services().notices();
        return std::count_if(all.begin(), all.end(), [&](const auto& n) { return n.text == text; });
    }
};

TEST_F(KeptRecords, ALockedDatabaseKeepsTheRecordUntilAStoreCanWriteIt) {
    // EXCLUSIVE blocks the store's open; IMMEDIATE lets it open and read but not write.
    for (const std::string begin : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(begin);
        { AState created(app); }
        // Character 6 follows "BEGIN " and is E or I. Each pass thus gets its own hashes, and rows
        // written in the first pass cannot satisfy the second.
        const std::string first(32, begin[6] == 'E' ? 'a' : 'b');
        const std::string second(32, begin[6] == 'E' ? 'c' : 'd');
        const long noticesBefore = notices(AState::kKeptNotice);
        const plugin::DbHandle held = lock(begin);
        save(record(first, "ANNA"));
        // One record that could not be written must give exactly one more notice.
        EXPECT_EQ(notices(AState::kKeptNotice), noticesBefore + 1);
        EXPECT_TRUE(app.log().contains("KOLTEN SQL ERROR "));
        // A store opened while the lock holds adds to the kept records and loses none.
        save(record(second, "BORIS"));
        const std::string kept = keptText();
        EXPECT_NE(kept.find(first), std::string::npos);
        EXPECT_NE(kept.find(second), std::string::npos);

        unlock(held);
        { AState next(app); }
        // Opening a store without the lock is enough: it writes the kept records and removes their
        // file.
        EXPECT_FALSE(std::filesystem::exists(keptFile()));
        const auto written = rows("select nm, sc, tim from matches where cs in ('" + first +
                                  "', '" + second + "') order by nm");
        EXPECT_EQ(written, (std::vector<std::vector<std::string>>{{"ANNA", "70", "95"},
                                                                  {"BORIS", "70", "95"}}));
    }
    EXPECT_TRUE(app.log().contains("trying once more")); // the IMMEDIATE case's second try
}

TEST_F(KeptRecords, ADamagedKeptRecordsFileIsSetAsideAndItsGoodRecordsWritten) {
    const std::string good(32, 'e');
    // An empty string from add means that the record was kept without an error.
    ASSERT_EQ(PendingRecords(app.dataDir()).add(record(good, "ANNA")), "");
    struct Case {
        std::string name;
        std::function<void()> damage;
    };
    // The order matters. The first case sets the file aside as .damaged1, which frees the name for
    // the folder; that becomes .damaged2.
    const Case cases[] = {
        {"bad lines after a good one",
         [&] { std::ofstream(keptFile(), std::ios::app) << "{not json\n{\"md5\":5}\n\x01\x02\n"; }},
        {"a folder", [&] { std::filesystem::create_directory(keptFile()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        // Takes away the log so far, so the message looked for below must come from this pass.
        app.log().takeCaptured();
        { AState a(app); }
        EXPECT_TRUE(app.log().contains("is damaged"));
        EXPECT_FALSE(std::filesystem::exists(keptFile()));
        // The good record reaches the table in the first pass; the folder in the second must
        // neither remove nor double it.
        EXPECT_EQ(rows("select nm from matches where cs = '" + good + "'").size(), 1u);
    }
    // Nothing was thrown away: both damaged files are kept beside the list.
    EXPECT_TRUE(std::filesystem::exists(keptFile().string() + ".damaged1"));
    EXPECT_TRUE(std::filesystem::is_directory(keptFile().string() + ".damaged2"));
}
