// Field generation end to end: the match screen on a quick match, through the real
// dictionary, checked cell by cell.
#include "engine/game_object.h"
#include "field_checker.h"
#include "game_app.h"
#include "match/state_json.h"
#include "persistent/android_caller.h"
#include "plugin/cursor.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using testing_support::GameApp;

namespace {

// The query returns a key, and waiting on that key brings the answer. A word counts as known only
// if the answer holds a cursor that stands on a row; an answer without a cursor counts as unknown,
// so a failed query surfaces as a problem with the field.
bool inDictionary(lexidice::Cmgr& c, const std::string& w) {
    const std::string key = c.ac->rawquery(c.memdb, "SELECT word from WORDS where word = ?", {w});
    const lexidice::PluginAnswer a = c.ac->waitBlocking(key);
    const auto* cur = std::get_if<lexidice::plugin::CursorHandle>(&a.handle);
    return cur != nullptr && *cur && !(*cur)->isAfterLast();
}

// The density is the share of a face's size × size cells that laid letters must reach.
struct FieldCase {
    int size;
    float density;
    bool diagonals;
};

class FieldGeneration : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldGeneration, LaysSoundWordsToTheDensity) {
    const FieldCase fc = GetParam();
    GameApp m;
    // The seed follows from the size, 1003 for size 3 for example, so a failing case can be
    // repeated. The two cases of one size share it and differ in density and diagonals.
    const std::string settings =
        fmt::format("size={},density={},diagonals={},seed={}", fc.size, fc.density,
                    fc.diagonals ? "on" : "off", 1000 + fc.size);
    ASSERT_TRUE(m.startQuickMatch(settings, 600.0)) << settings;
    lexidice::Cmgr& c = m.loadedCmgr();
    EXPECT_EQ(c.run.gen.facesCutShort, 0);
    // The words are looked up through the running match's own dictionary, so the app has to stay
    // alive during the check.
    const auto problems = match_test::checkField(
        c.gs, fc.density, [&](const std::string& w) { return inDictionary(c, w); });
    // ADD_FAILURE does not end the test, so all the problems of a field are listed together with
    // its settings.
    for (const auto& p : problems) {
        ADD_FAILURE() << settings << ": " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FieldGeneration,
                         testing::Values(FieldCase{3, 0.15f, false}, FieldCase{3, 0.5f, true},
                                         FieldCase{4, 0.15f, true}, FieldCase{4, 0.5f, false},
                                         FieldCase{5, 0.15f, false}, FieldCase{5, 0.5f, true},
                                         FieldCase{8, 0.15f, true}, FieldCase{8, 0.5f, false},
                                         FieldCase{12, 0.15f, false}, FieldCase{12, 0.5f, true}),
                         [](const testing::TestParamInfo<FieldCase>& instance) {
                             const FieldCase& fc = instance.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // density is written in hundredths; adding 0.5 before the cut rounds
                             // it. The first case becomes N3_density15_straight.
                             return fmt::format("N{}_density{}_{}", fc.size,
                                                static_cast<int>(fc.density * 100.0f + 0.5f),
                                                fc.diagonals ? "diagonals" : "straight");
                         });

TEST(FieldGenerationSeed, SameSeedSameField) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // A new app for each round, so the second field cannot lean on anything the first left in
        // memory.
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15,diagonals=on,seed=42"));
        const auto state = lexidice::stateToJson(m.loadedCmgr().gs);
        // Just the letters and the laid paths are compared; the rest of the state is no part of
        // what the seed promises here.
        const std::string field = state["sym"].dump() + state["lst"].dump();
        if (run == 0) {
            first = field;
        } else {
            EXPECT_EQ(field, first);
        }
    }
}

TEST(FieldGenerationStart, ReachesTheFieldWithinTenSecondsAndLogsTheSeed) {
    GameApp m;
    // No seed is given, so the match has to supply its own, and the log must name that one.
    ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15", 10.0));
    lexidice::Cmgr& c = m.loadedCmgr();
    EXPECT_LE(c.run.loadedAt, 10.0);
    EXPECT_TRUE(c.isPlay);
    bool logged = false;
    for (const auto& line : m.app().log().takeCaptured()) {
        logged = logged || line.text == "Match seed " + std::to_string(c.run.seed);
    }
    EXPECT_TRUE(logged);
}
} // namespace
