// The records screen and word sets: the SET column's labels and the "QBWORDS" filter choice,
// through the driver as a player's script uses them.
#include "engine/ui/dropdown.h"
#include "records_screen_fixture.h"

#include <vector>

using nlohmann::json;

namespace {

// Fixture that stores six records before the screen opens, so the tests start from a list that
// already holds every set, a repeated name and a repeated set.
class WordSetRecords : public RecordsScreen {
protected:
    void SetUp() override {
        RecordsScreen::SetUp();
        // One record per set, and one of a set this build does not know.
        const std::vector<std::pair<std::string, int>> records{
            {"ANNA", 0}, {"BOB", 1}, {"CARL", 2}, {"DORA", 3}, {"EVE", 9}, {"ANNA", 1}};
        int n = 0;
        for (const auto& [name, set] : records) {
            lexidice::MatchRecord r;
            // Seven digits and 25 letters make the 32 characters of an MD5 in hex; the counter
            // keeps the keys distinct, so ANNA's two records stay separate.
            r.md5 = std::to_string(1000000 + ++n) + std::string(25, 'a');
            r.name = name;
            r.size = 4;
            r.count_of_players = 1;
            r.position = 1;
            r.wordset = set;
            lexidice::AState(app).saveRecord(r);
        }
        game.run(R"({"load": "Scenes/achievements"})");
        game.run(R"({"frames": 2})");
    }
    std::string text(const std::string& name) { return game.dump(name).value("text", ""); }
    // Both choices are set each time before the OK button, so a case never inherits the user or
    // word set of the one before it.
    void filter(int user, int words) {
        game.run(R"({"click": "panel0_btn"})");
        game.run(json{{"dropdown", json::array({"QBUSERS", user})}}.dump());
        game.run(json{{"dropdown", json::array({"QBWORDS", words})}}.dump());
        game.run(R"({"click": "qbok_btn"})");
    }
};

} // namespace

TEST_F(WordSetRecords, TheSetColumnShowsEachSetsLabelAndAnUnknownSetsNumber) {
    EXPECT_EQ(text("name"), "ANNA\nBOB\nCARL\nDORA\nEVE\nANNA\n");
    EXPECT_EQ(text("wset"), "Std\nFam\nLrg\nUK\n9\nFam\n");
    EXPECT_EQ(component<engine::Dropdown>("QBWORDS").options(),
              (std::vector<std::string>{"ALL WORD SETS", "Familiar (US)", "Standard (US)",
                                        "Large (US)", "Standard (UK)"}));
}

TEST_F(WordSetRecords, TheWordSetChoiceListsOnlyThatSetsRecords) {
    struct Case {
        int user;  ///< QBUSERS entry: 0 all, 1 ANNA
        int words; ///< QBWORDS entry
        const char* names;
        const char* sets;
        std::vector<std::string> args; ///< the statement's bound values, the set's number last
    };
    // The entry in the list is not the set's number: entry 1 (Familiar) binds "1", but entry 2
    // (Standard) binds "0", and entries 3 and 4 bind "2" and "3". Entry 0 binds nothing.
    const Case cases[] = {
        {0, 1, "BOB\nANNA\n", "Fam\nFam\n", {"1"}},
        {0, 2, "ANNA\n", "Std\n", {"0"}},
        {0, 3, "CARL\n", "Lrg\n", {"2"}},
        {0, 4, "DORA\n", "UK\n", {"3"}},
        {0, 0, "ANNA\nBOB\nCARL\nDORA\nEVE\nANNA\n", "Std\nFam\nLrg\nUK\n9\nFam\n", {}},
        {1, 1, "ANNA\n", "Fam\n", {"ANNA", "1"}},
        {1, 0, "ANNA\nANNA\n", "Std\nFam\n", {"ANNA"}},
    };
    lexidice::Achievement& s = screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "user " << c.user << ", words " << c.words);
        filter(c.user, c.words);
        EXPECT_EQ(text("name"), c.names);
        EXPECT_EQ(text("wset"), c.sets);
        // A chosen user accounts for one bound value, so anything beyond it must be the word set:
        // {"ANNA", "1"} has 2 > 1 and needs the clause, {"ANNA"} has 1 and must not have it.
        EXPECT_EQ(s.where.find("and wst=? ") != std::string::npos,
                  c.args.size() > (c.user > 0 ? 1u : 0u))
            << s.where;
        EXPECT_EQ(s.whereArgs, c.args);
    }
}
