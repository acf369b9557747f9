// Word sets on the match screen: the field is laid from the chosen set, traced words are
// judged against every set, and blocked words are never laid and count only where allowed.
#include "game_app.h"
#include "match/md_array.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"
#include "persistent/word_sets.h"
#include "plugin/cursor.h"

#include <gtest/gtest.h>
#include <set>

using lexidice::Cmgr;
using lexidice::Path;
using testing_support::GameApp;

namespace {

/// Column 0 of every row of `sql` on `db`.
std::set<std::string> wordsOf(Cmgr& c, const lexidice::plugin::DbHandle& db,
                              const std::string& sql) {
    const lexidice::PluginAnswer a = c.ac->waitBlocking(c.ac->rawquery(db, sql));
    std::set<std::string> out;
    const auto* cur = std::get_if<lexidice::plugin::CursorHandle>(&a.handle);
    if (cur == nullptr || !*cur) {
        ADD_FAILURE() << "no answer to " << sql;
        return out;
    }
    for (; !(*cur)->isAfterLast(); (*cur)->moveToNext()) {
        out.insert((*cur)->getString(0));
    }
    c.ac->closecursor(*cur);
    return out;
}

char16_t confirm(GameApp& m, Cmgr& c, const std::string& w) {
    std::vector<std::int16_t> x(w.size()), y(w.size());
    char16_t v = 0;
    m.runTask(c.wordConfirm(w, c.gs.me.value_or(""), x, y, v));
    return v;
}

TEST(WordSets, AFamiliarFieldLaysOnlyFamiliarWordsAndJudgesLargeOnesAsExtraWords) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=5,density=0.5,diagonals=on,words=familiar,seed=17"));
    Cmgr& c = m.loadedCmgr();
    EXPECT_EQ(c.run.wordset, 1);
    EXPECT_EQ(std::filesystem::path(c.run.dictPath).filename(), "mwnn1.dat");
    const auto familiar = wordsOf(c, c.memdb, "SELECT word FROM WORDS");
    ASSERT_EQ(familiar.size(), 40058u);
    ASSERT_GE(c.gs.lst.size(), 6u);
    for (const Path& p : c.gs.lst) {
        EXPECT_TRUE(familiar.contains(p.word.value_or(""))) << *p.word;
    }
    // In the Large list only: the judge knows every set's words.
    for (const char* w : {"ZYMASE", "ABACA", "ABDUCE"}) {
        ASSERT_FALSE(familiar.contains(w));
        EXPECT_EQ(confirm(m, c, w), u'2') << w;
    }
    EXPECT_EQ(confirm(m, c, "COLOUR"), u'2') << "a British spelling too";
    EXPECT_EQ(c.gs.extrascnt, 4);
    EXPECT_EQ(c.gs.errcnt, 0);
}

TEST(WordSets, ABlockedWordIsAnExtraWordOnlyWhereAllWordsAreAllowed) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=4,density=0.15,words=large,seed=5"));
    Cmgr& c = m.loadedCmgr();
    EXPECT_EQ(c.run.blocked.size(), 107u);
    m.app().log().takeCaptured();
    EXPECT_EQ(confirm(m, c, "FUCK"), u'0');
    EXPECT_TRUE(m.app().log().contains("Selected word 'FUCK' is blocked"));
    EXPECT_EQ(c.gs.errcnt, 1);
    EXPECT_EQ(c.gs.extrascnt, 0);
    m.app().prefs().setInt(lexidice::kAllowAllWordsKey, 1);
    EXPECT_EQ(confirm(m, c, "SHIT"), u'2');
    EXPECT_EQ(c.gs.extrascnt, 1);
    EXPECT_EQ(confirm(m, c, "SPICED"), u'2') << "only the listed words are blocked";
}

// 1 000 fields, 250 from each set, one test per set so that they can run side by side. Size 3
// keeps each search short; its 3-letter blocked words would show in some 30 of these fields
// if the sets kept them.
class BlockedWords : public testing::TestWithParam<int> {};

TEST_P(BlockedWords, TwoHundredFiftySeededFieldsLayNoBlockedWord) {
    const lexidice::WordSet* set = lexidice::wordSet(GetParam());
    ASSERT_NE(set, nullptr);
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,density=0.15,diagonals=on,seed=1"));
    Cmgr& c = m.loadedCmgr();
    const auto blocked = wordsOf(c, c.run.extraDb, "SELECT word FROM BLOCKED");
    ASSERT_EQ(blocked.size(), 107u);
    // Steps of 0.1 s: every wait of the generator is a multiple of it, so each costs a frame.
    auto run = [&](engine::Task task) {
        bool done = false;
        auto wrapper = [](engine::Task inner, bool& flag) -> engine::Task {
            co_await inner;
            flag = true;
        };
        c.startTask(wrapper(std::move(task), done));
        for (int frames = 0; !done && frames < 10000; ++frames) {
            m.app().frame(0.1);
        }
        return done;
    };
    // The field generator alone, on the loaded screen: a new seed and an empty field each time.
    c.closeDictionary();
    c.run.wordset = set->number;
    ASSERT_TRUE(run(c.LoadWordSet()));
    ASSERT_TRUE(c.memdb) << set->name;
    for (std::uint64_t seed = 1; seed <= 250; ++seed) {
        c.run.rng.seed(seed);
        c.gs.lst.clear();
        c.gs.sym = lexidice::MdArray<char16_t, 3>({3, 3, 6}, u'_');
        c.max_word_size = 3;
        bool laid = false;
        ASSERT_TRUE(run(c.layWords(laid)));
        ASSERT_TRUE(laid) << seed;
        ASSERT_FALSE(c.gs.lst.empty()) << seed;
        for (const Path& p : c.gs.lst) {
            EXPECT_FALSE(blocked.contains(p.word.value_or(""))) << seed << ": " << *p.word;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySet, BlockedWords, testing::Values(0, 1, 2, 3),
                         [](const testing::TestParamInfo<int>& set) {
                             return std::string(lexidice::wordSet(set.param)->key);
                         });

} // namespace
