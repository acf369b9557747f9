// The match end: the record of the field, the rewrite question for a field recorded before,
// end states and limits as recorded.
#include "engine/game_object.h"
#include "engine/world.h"
#include "match_play.h"

#include <gtest/gtest.h>

using testing_support::GameApp;
using namespace results_test;

namespace {

// Seed and size fix the field: the same string gives the same field again.
const std::string kField = "size=4,density=0.15,hints=on,seed=7,name=anna";

// The match is given exactly one error and one hint before its words are found, so coe and coh
// must both read 1. No limit is set, which the row shows as -1 in elm and tlm.
TEST(MatchEnd, ANewFieldIsRecordedAtOnceWithTheMatchsFigures) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    lexidice::Cmgr& c = m.loadedCmgr();
    // Time has to pass before the words are found, so that the play time has a known lower bound
    // to check.
    testing_support::runSeconds(m.app(), 2.5);
    makeError(m);
    c.hint_on();
    findAllWords(m);
    EXPECT_TRUE(c.run.ended);
    EXPECT_TRUE(c.isWin);
    EXPECT_FALSE(c.isModal) << "a new field asks nothing";
    const auto rows = recordRows(m);
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    std::int32_t letters = 0;
    for (const auto& p : c.gs.lst) {
        // Letters are summed word by word, so a die shared by two crossing words counts twice.
        letters += static_cast<std::int32_t>(p.word->size());
    }
    EXPECT_EQ(r.at("cs"), *c.gs.md5);
    // The settings say "anna"; the record holds the name in upper case.
    EXPECT_EQ(r.at("nm"), "ANNA");
    EXPECT_EQ(r.at("sc"), std::to_string(c.gs.score));
    EXPECT_EQ(r.at("sz"), "4");
    EXPECT_EQ(r.at("coe"), "1");
    EXPECT_EQ(r.at("elm"), "-1");
    EXPECT_EQ(r.at("tlm"), "-1");
    // The cast drops the fraction: a play time of 2.9 would be recorded as "2".
    EXPECT_EQ(r.at("tim"), std::to_string(static_cast<int>(c.gs.play_time)));
    EXPECT_GE(c.gs.play_time, 2.5);
    EXPECT_EQ(r.at("est"), "1");
    EXPECT_EQ(r.at("cpp"), "1");
    EXPECT_EQ(r.at("pcn"), "1");
    EXPECT_EQ(r.at("coh"), "1");
    EXPECT_EQ(r.at("dir"), "15");
    EXPECT_EQ(r.at("wc"), std::to_string(c.gs.lst.size()));
    EXPECT_EQ(r.at("lc"), std::to_string(letters));
    EXPECT_EQ(r.at("xc"), "0");
    EXPECT_EQ(r.at("rul"), "DEFAULT");
    EXPECT_EQ(r.at("lng"), "eng");
    // Then the end banner and the way out.
    EXPECT_EQ(m.text("load_bar_text"), "You are win!");
    EXPECT_TRUE(runUntilLeft(m));
}

// One won match sets the reference row. Three lost matches on the same field then run against it:
// two are answered with No and must leave it untouched, the third with OK and must replace it.
TEST(MatchEnd, TheSameFieldAsksAndKeepOrRewriteDecides) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    findAllWords(m);
    ASSERT_TRUE(runUntilLeft(m));
    const auto first = recordRows(m);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].at("est"), "1");

    // The same field again, lost by its error limit or by time: keep the first record.
    for (const char* ending : {",errors=1", ",minutes=0.05"}) {
        SCOPED_TRACE(ending);
        // Appending only adds a limit; seed and size stay as in kField, so the field is the same
        // and the question comes up.
        ASSERT_TRUE(m.startQuickMatch(kField + ending));
        // The manager is fetched anew in each round, because the previous match screen has gone by
        // then.
        lexidice::Cmgr* c = &m.loadedCmgr();
        if (std::string(ending) == ",errors=1") {
            makeError(m);
        } else {
            // 0.05 minutes are 3 seconds, so the 10 second timeout leaves ample room.
            ASSERT_TRUE(m.runUntil([&] { return c->isModal; }, 10));
        }
        ASSERT_TRUE(c->isModal);
        EXPECT_EQ(m.text("load_bar_text"),
                  "There is another word match with same pattern!\nWould you rewrite it?");
        EXPECT_TRUE(c->mcr->rotLocked());
        EXPECT_TRUE(c->mcr->moveLocked());
        testing_support::runSeconds(m.app(), 1);
        EXPECT_TRUE(c->isModal) << "the question waits for its answer";
        m.click("save_no_btn");
        testing_support::runFrames(m.app(), 2);
        EXPECT_FALSE(c->isModal);
        EXPECT_FALSE(c->isPlay) << "the match stays over";
        EXPECT_EQ(m.text("load_bar_text"), "Good luck for the next time!");
        ASSERT_TRUE(runUntilLeft(m));
        // Whole rows are compared, so a row added or a single column changed would show.
        EXPECT_EQ(recordRows(m), first);
    }

    // Once more, and rewrite: the lost match replaces the record.
    ASSERT_TRUE(m.startQuickMatch(kField + ",errors=1"));
    makeError(m);
    ASSERT_TRUE(m.loadedCmgr().isModal);
    m.click("save_ok_btn");
    testing_support::runFrames(m.app(), 2);
    const auto rewritten = recordRows(m);
    ASSERT_EQ(rewritten.size(), 1u);
    // The same cs in a table that still has one row shows that the record was replaced, not added
    // beside the old one.
    EXPECT_EQ(rewritten[0].at("cs"), first[0].at("cs"));
    EXPECT_EQ(rewritten[0].at("est"), "0");
    EXPECT_EQ(rewritten[0].at("elm"), "1");
    EXPECT_FALSE(m.loadedCmgr().isWin);
}

TEST(MatchEnd, LimitsAndEndStatesAsRecorded) {
    struct Case {
        const char* settings;
        const char* est;
        const char* elm;
        const char* tlm;
    };
    const Case cases[] = {
        {"size=3,seed=5,errors=2", "0", "2", "-1"},
        {"size=3,seed=6,minutes=2.5", "1", "-1", "2"},
    };
    for (const Case& k : cases) {
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch(std::string(k.settings) + ",density=0.15"));
        // The expected est also picks the way to end the match: two errors use up errors=2,
        // otherwise finding every word wins.
        if (std::string(k.est) == "0") {
            makeError(m);
            makeError(m);
        } else {
            findAllWords(m);
        }
        const auto rows = recordRows(m);
        ASSERT_EQ(rows.size(), 1u) << k.settings;
        EXPECT_EQ(rows[0].at("est"), k.est) << k.settings;
        EXPECT_EQ(rows[0].at("elm"), k.elm) << k.settings;
        // Only whole minutes are recorded, so minutes=2.5 gives "2", while a match without a time
        // limit gives "-1".
        EXPECT_EQ(rows[0].at("tlm"), k.tlm) << k.settings;
        EXPECT_EQ(m.loadedCmgr().isWin, std::string(k.est) == "1");
    }
}

TEST(MatchEnd, TimeUpEndsTheMatchLostAndRecordsTheLimit) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,seed=3,minutes=0.05"));
    lexidice::Cmgr& c = m.loadedCmgr();
    // Nothing is played here; the clock alone ends the match, after 0.05 * 60 = 3 seconds.
    ASSERT_TRUE(m.runUntil([&] { return c.run.ended; }, 10));
    const auto rows = recordRows(m);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("est"), "0");
    EXPECT_EQ(rows[0].at("tim"), "3") << "the whole limit is played";
    EXPECT_EQ(m.text("timert"), "00:00:03");
    EXPECT_EQ(rows[0].at("tlm"), "0") << "a limit under a minute keeps its whole minutes";
}

} // namespace
