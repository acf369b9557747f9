// The word set of a match reaches its record through every way a match is played: laid fresh,
// and saved and resumed, where the set lives beside the saved game.
#include "engine/log.h"
#include "match/saved_game_word_set.h"
#include "match/state_file.h"
#include "match/state_json.h"
#include "match_play.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::GameApp;
using namespace results_test;

namespace {

/// Confirms two words, leaves with the exit control and saves; returns the saved game.
std::filesystem::path playAndSave(GameApp& m) {
    findWords(m, 2);
    lexidice::Cmgr& c = m.loadedCmgr();
    c.LoadMMenu();
    EXPECT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
    m.click("save_ok_btn");
    EXPECT_TRUE(runUntilLeft(m));
    const auto files = savedGames(m);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::filesystem::path() : files[0];
}

long linesWith(engine::Log& log, std::string_view fragment) {
    const auto lines = log.takeCaptured();
    return std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

struct Case {
    const char* name;
    const char* words;    ///< the setup's `words=` choice
    bool resumed;         ///< saved during play and resumed before it is finished
    bool damageSet;       ///< the saved game's word-set file is overwritten before resuming
    const char* wst;      ///< the record's word set
    const char* dictCopy; ///< the dictionary the finished match judged with
};

class WordSetRecord : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(WordSetRecord, TheFinishedMatchRecordsTheSetItWasLaidFrom) {
    const Case& k = GetParam();
    GameApp m;
    ASSERT_TRUE(
        m.startQuickMatch(std::string("size=4,density=0.15,seed=7,name=anna,words=") + k.words));
    if (k.resumed) {
        const nlohmann::json laid = lexidice::stateToJson(m.loadedCmgr().gs)["lst"];
        const std::filesystem::path save = playAndSave(m);
        ASSERT_FALSE(save.empty());
        EXPECT_TRUE(std::filesystem::exists(lexidice::wordSetFileOf(save)));
        if (k.damageSet) {
            std::ofstream(lexidice::wordSetFileOf(save)) << "lexidice word set 1\nwordset 1\n";
        }
        m.app().log().takeCaptured();
        ASSERT_TRUE(m.startQuickMatch("resume=" + save.string()));
        EXPECT_EQ(lexidice::stateToJson(m.loadedCmgr().gs)["lst"].size(), laid.size())
            << "nothing new is laid";
        EXPECT_EQ(linesWith(m.app().log(), "word set is unknown"), k.damageSet ? 1 : 0);
    }
    lexidice::Cmgr& c = m.loadedCmgr();
    EXPECT_EQ(std::filesystem::path(c.run.dictPath).filename(), k.dictCopy);
    findAllWords(m);
    ASSERT_TRUE(c.isWin);
    const auto rows = recordRows(m);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("wst"), k.wst);
    if (k.resumed) {
        EXPECT_TRUE(savedGames(m).empty());
        for (const auto& e : std::filesystem::directory_iterator(m.app().dataDir())) {
            EXPECT_FALSE(e.path().string().ends_with(lexidice::kWordSetFileSuffix))
                << "the finished game's word set goes with it: " << e.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matches, WordSetRecord,
    ::testing::Values(Case{"FamiliarLaid", "familiar", false, false, "1", "mwnn1.dat"},
                      Case{"LargeLaid", "large", false, false, "2", "mwnn2.dat"},
                      Case{"StandardLaid", "standard", false, false, "0", "mwnn.dat"},
                      Case{"FamiliarResumed", "familiar", true, false, "1", "mwnn1.dat"},
                      Case{"BritishResumed", "british", true, false, "3", "mwnn3.dat"},
                      Case{"DamagedSetResumed", "familiar", true, true, "0", "mwnn.dat"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
