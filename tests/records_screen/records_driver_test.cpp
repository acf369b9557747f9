// The records screen through the headless driver, as a player's script drives it: filter by a
// player, sort, open the cards and turn one over, remove a player's single-player records and
// go back to the menu.
#include "records_screen_fixture.h"

using nlohmann::json;

namespace {

class DriverRecords : public RecordsScreen {
protected:
    json run(const std::string& line) { return game.run(line); }
    json dump(const std::string& name) { return game.dump(name); }
    std::string text(const std::string& name) { return dump(name).value("text", ""); }
    /// The driver finds active objects only: a hidden one is a missing one.
    bool shown(const std::string& name) {
        const json r = game.tryRun(json{{"dump", name}}.dump());
        return r.value("ok", false) && r["object"].value("active", false);
    }
};

} // namespace

TEST_F(DriverRecords, FilterSortCardsRemoveAndBack) {
    save(1, "ANNA", 30, 5);
    save(2, "BOB", 90, 3);
    save(3, "ANNA", 60, 7, 3);
    save(4, "CARL", 10, 4);
    save(5, "ANNA", 65, 6);
    run(R"({"load": "Scenes/achievements"})");
    run(R"({"frames": 2})");
    EXPECT_EQ(text("name"), "ANNA\nBOB\nANNA\nCARL\nANNA\n");
    EXPECT_EQ(text("pos"), "1\n1\n1/3\n1\n1\n");

    run(R"({"click": "panel0_btn"})");
    run(R"({"dropdown": ["QBUSERS", 1]})");
    run(R"({"click": "qbok_btn"})");
    EXPECT_FALSE(shown("QB"));
    EXPECT_EQ(text("name"), "ANNA\nANNA\nANNA\n");

    run(R"({"click": "oscores_btn"})");
    EXPECT_EQ(text("score"), "65\n60\n30\n");
    EXPECT_EQ(text("oscorest"), "↑");
    EXPECT_EQ(text("content"), "1\n2\n3\n");

    run(R"({"click": "panel2_btn"})");
    EXPECT_EQ(dump("total")["children"], json({"cell_0", "cell_1", "cell_2"}));
    EXPECT_EQ(text("cell_0/username"), "ANNA");
    EXPECT_EQ(text("cell_0/sumscore"), "95");
    EXPECT_EQ(text("cell_2/username"), "CARL");
    run(R"({"click": "cell_0/wrist"})");
    EXPECT_TRUE(shown("cell_0/rank_value"));
    EXPECT_FALSE(shown("cell_0/sumscore"));
    EXPECT_EQ(text("cell_0/rank_value"), "NORMAL UNERRING UNFOCUSED NEWCOMER ");
    run(R"({"click": "panel2_btn"})");
    EXPECT_FALSE(shown("PRDLG"));

    run(R"({"click": "panel1_btn"})");
    run(R"({"dropdown": ["USRDEL", 1]})");
    run(R"({"click": "rmmulti_btn"})");
    EXPECT_TRUE(shown("rmmcrest"));
    run(R"({"click": "rmconfirmation_btn"})");
    EXPECT_FALSE(shown("RMDLG"));
    // The filter still names ANNA: only her multiplayer record is left.
    EXPECT_EQ(text("name"), "ANNA\n");
    EXPECT_EQ(text("pos"), "1/3\n");

    run(R"({"click": "tomenu_btn"})");
    run(R"({"frames": 3})");
    EXPECT_EQ(run(R"({"scene": true})")["screen"], "Scenes/menu");
}
