// The records screen's controller on a real records database: its start, the filter choices and
// their at-least-one rule, sorting, the player filter and removing a player's records.
#include "engine/log.h"
#include "engine/scene/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "records_screen_fixture.h"

#include <algorithm>

using namespace lexidice;

namespace {

// Runs the records screen's controller against a real database and reads the result from its
// public fields and from the scene's objects. Two fixtures save their records first and then call
// open(), so the first listing already holds them; a record saved later appears once "qbok" lists
// again. Requests go in either through defQB() and showPanel() or through presses on the scene's
// own buttons, toggles and dropdowns. The tests then compare the filter text, the ordering and the
// column texts, which hold one line per record. The filter constant is compared character by
// character, double spaces included.
constexpr const char* kDefaultWhere =
    " where pcn>=1 and (dir==15 or dir==255) and  tlm>=-1 and  elm>=-1 ";

// Scores 30, 90, 60, 10 and sizes 5, 3, 7, 4 are all different, so each sort by them has one right
// order. ANNA has one single-player and one three-player record, which lets a test tell a filter
// by name from one by game type.
class Browser : public RecordsScreen {
protected:
    void SetUp() override {
        RecordsScreen::SetUp();
        save(1, "ANNA", 30, 5);
        save(2, "BOB", 90, 3);
        save(3, "ANNA", 60, 7, 3);
        save(4, "CARL", 10, 4);
        open();
    }
    // Returns a copy, so a text read before a press does not change with the list.
    std::string text(const std::string& name) { return component<engine::Text>(name).text; }
};

} // namespace

// With no ordering chosen the rows come in the order they were saved.
TEST_F(Browser, StartsWithTheDefaultFilterEveryRecordAndThePanelsHidden) {
    Achievement& s = screen();
    EXPECT_EQ(s.where, kDefaultWhere);
    EXPECT_EQ(s.orderby, " ");
    EXPECT_EQ(text("name"), "ANNA\nBOB\nANNA\nCARL\n");
    EXPECT_EQ(text("content"), "1\n2\n3\n4\n");
    // ANNA has two records but one entry. Index 0 stands for no player filter, so later tests pick
    // ANNA with setValue(1).
    EXPECT_EQ(component<engine::Dropdown>("QBUSERS").options(),
              (std::vector<std::string>{"ALL USERS", "ANNA", "BOB", "CARL"}));
    for (const char* hidden : {"QB", "RMDLG", "PRDLG", "MSG_PAN", "rmscrest", "rmmcrest"}) {
        EXPECT_FALSE(object(hidden).activeSelf()) << hidden;
    }
    // Both remove choices start chosen, and their markers say so.
    EXPECT_TRUE(s.isrmsingle && s.isrmmulti);
    EXPECT_TRUE(component<engine::Animator>("spfirehand").enabled());
    EXPECT_TRUE(component<engine::Animator>("mpfirehand").enabled());
}

TEST_F(Browser, EachRecordIsOneRowAcrossTheColumnsWhateverItsCellsHold) {
    // A 40-letter name and a playing time of over a day do not wrap onto a second line: every
    // column is cut to one line per record in one size, so the rows stay level.
    save(5, "MAXIMILIAN ALEXANDER VON HOHENSTEIN-BERG", 1234, 5);
    // Built by hand because save() has no parameter for the playing time.
    MatchRecord longMatch;
    longMatch.md5 = std::string(32, 'f');
    longMatch.name = "EVE";
    // In seconds: 90000 is 86400 for one day plus 3600 for one hour, hence "01d 01:00" below.
    longMatch.time_in_match = 90000;
    AState(app).saveRecord(longMatch);
    // Both records were saved after open(), so the list has to be built again before they show.
    screen().defQB("qbok");
    const char* columns[] = {"content", "score", "name", "size", "time", "error", "rule", "pos"};
    // The other columns are compared with this one, so the test holds them to a common font and
    // size without fixing which.
    const engine::Text& first = component<engine::Text>(columns[0]);
    for (const char* column : columns) {
        SCOPED_TRACE(column);
        const engine::Text& t = component<engine::Text>(column);
        EXPECT_EQ(t.overflow, engine::TextOverflow::Ellipsis);
        EXPECT_FALSE(t.bestFit);
        EXPECT_EQ(t.fontSize, first.fontSize);
        EXPECT_EQ(t.fontName, first.fontName);
        // Four records from SetUp() and two from this test, each closed by a newline.
        EXPECT_EQ(std::count(t.text.str().begin(), t.text.str().end(), '\n'), 6);
        // One common parent means the columns move together and the cells of a record stay side by
        // side.
        EXPECT_EQ(&object(column).transform().parent()->gameObject(), &object("list"));
    }
    EXPECT_NE(text("time").find("01d 01:00"), std::string::npos);
}

TEST_F(Browser, ARefusedSwitchKeepsTheFilterAndShowsTheMessageForTwoSeconds) {
    Achievement& s = screen();
    // Accepted, because single player is still on: the condition narrows from "pcn>=1" to
    // "pcn==1".
    s.defQB("qbmultiplayer");
    EXPECT_FALSE(s.choices.ismultiplayer);
    EXPECT_NE(s.where.find("pcn==1 and "), std::string::npos);
    EXPECT_FALSE(object("MSG_PAN").activeSelf());

    // Refused, since this would leave neither game type chosen. The flag, the condition and the
    // selection marks must all stay as the first request left them.
    s.defQB("qbsingleplayer");
    EXPECT_TRUE(s.choices.issingleplayer);
    EXPECT_NE(s.where.find("pcn==1 and "), std::string::npos);
    EXPECT_TRUE(object("SPSEL").activeSelf());
    EXPECT_FALSE(object("MPSEL").activeSelf());
    EXPECT_TRUE(object("MSG_PAN").activeSelf());
    EXPECT_EQ(text("msg"), Achievement::kAtLeastOne);
    // 1.9 seconds and then 0.2 more make 2.1, so the two checks enclose the two-second limit from
    // both sides.
    testing_support::runSeconds(app, 1.9);
    EXPECT_TRUE(object("MSG_PAN").activeSelf());
    testing_support::runSeconds(app, 0.2);
    EXPECT_FALSE(object("MSG_PAN").activeSelf());
}

// A press flips the toggle itself before the rule is applied, so after a refusal the toggle has to
// be set back or it would show the opposite of the choice behind it.
TEST_F(Browser, ARefusedLimitSwitchTurnsItsToggleBackOn) {
    Achievement& s = screen();
    s.showPanel(0);
    auto& without = component<engine::Toggle>("qbnotimlim_btn");
    auto& with = component<engine::Toggle>("qbtimlim_btn");
    ASSERT_TRUE(without.press()); // off: accepted
    EXPECT_FALSE(s.choices.notimlim);
    // With records without a limit switched off, "tlm>=-1" becomes "tlm>-1", which drops the rows
    // holding -1.
    EXPECT_NE(s.where.find(" tlm>-1 and "), std::string::npos);
    ASSERT_TRUE(with.press()); // off as well: refused
    EXPECT_TRUE(s.choices.timlim);
    EXPECT_TRUE(with.isOn());
    EXPECT_NE(s.where.find(" tlm>-1 and "), std::string::npos);
    EXPECT_TRUE(object("MSG_PAN").activeSelf());
}

TEST_F(Browser, PressingAHeaderThreeTimesSortsDescAscDescWithItsArrow) {
    Achievement& s = screen();
    s.defQB("oscores"); // another column's arrow, to be emptied
    // The up arrow goes with descending order and the down arrow with ascending. The first press
    // of a column sorts descending, and the third must match the first.
    const std::pair<const char*, const char*> steps[] = {
        {"↑", "7\n5\n4\n3\n"}, {"↓", "3\n4\n5\n7\n"}, {"↑", "7\n5\n4\n3\n"}};
    for (const auto& [arrow, sizes] : steps) {
        component<engine::Button>("osize_btn").press();
        EXPECT_EQ(text("osizet"), arrow);
        // Checked on each press: one column at a time carries an arrow.
        EXPECT_EQ(text("oscorest"), "");
        EXPECT_EQ(text("size"), sizes);
    }
    EXPECT_EQ(s.orderby, " order by sz desc ");
}

// Under this ordering a row's number follows the order of saving, not its place on the screen:
// CARL was saved last and stands first with number 4. Other sorts number the rows from 1
// downwards.
TEST_F(Browser, NumbersCountDownWhenSortedNewestFirst) {
    screen().defQB("otry");
    EXPECT_EQ(text("content"), "4\n3\n2\n1\n");
    EXPECT_EQ(text("name"), "CARL\nANNA\nBOB\nANNA\n");
}

TEST_F(Browser, AnUnknownRequestOnlyLogsItsName) {
    Achievement& s = screen();
    // Empties the captured log, so the count below covers the lines of this one request.
    app.log().takeCaptured();
    s.defQB("bogus");
    const auto lines = app.log().takeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "bogus activate.");
    EXPECT_EQ(s.where, kDefaultWhere);
    EXPECT_EQ(s.orderby, " ");
}

// The name travels as a bound argument, and both the listing and a later sort must go on using it.
TEST_F(Browser, APlayerFilterSurvivesTheListingAndSorting) {
    Achievement& s = screen();
    s.showPanel(0);
    EXPECT_TRUE(s.isQBPan);
    // Choosing an entry changes the filter at once; the rows follow when "qbok" is pressed.
    component<engine::Dropdown>("QBUSERS").setValue(1); // ANNA
    EXPECT_EQ(s.userid, 1);
    EXPECT_EQ(s.whereArgs, std::vector<std::string>{"ANNA"});
    // The text must not contain the name itself, which belongs in whereArgs alone.
    EXPECT_EQ(s.where.find("ANNA"), std::string::npos);
    component<engine::Button>("qbok_btn").press();
    EXPECT_FALSE(s.isQBPan);
    EXPECT_EQ(text("name"), "ANNA\nANNA\n");
    s.defQB("oscores");
    // BOB's 90 would come first if sorting dropped the player filter.
    EXPECT_EQ(text("score"), "60\n30\n");
    // Listing again must leave the dropdown on the player whose records are shown.
    EXPECT_EQ(component<engine::Dropdown>("QBUSERS").value(), 1);
}

TEST_F(Browser, RemovingAPlayersSinglePlayerRecordsKeepsTheOthers) {
    Achievement& s = screen();
    s.showPanel(1);
    EXPECT_TRUE(s.isRmPan);
    component<engine::Dropdown>("USRDEL").setValue(1); // ANNA
    // Crosses multiplayer out: its mark appears and its animation stops, leaving single player as
    // the one type to remove.
    component<engine::Button>("rmmulti_btn").press();
    EXPECT_FALSE(s.isrmmulti);
    EXPECT_TRUE(object("rmmcrest").activeSelf());
    EXPECT_FALSE(component<engine::Animator>("mpfirehand").enabled());
    // Single player alone may not be switched off as well.
    component<engine::Button>("rmsingle_btn").press();
    EXPECT_TRUE(s.isrmsingle);
    EXPECT_FALSE(object("rmscrest").activeSelf());

    component<engine::Button>("rmconfirmation_btn").press();
    EXPECT_FALSE(s.isRmPan);
    EXPECT_EQ(text("name"), "BOB\nANNA\nCARL\n");
    // "1/3" is first place among three players, so the row left for ANNA is her multiplayer one.
    EXPECT_EQ(text("pos"), "1\n1/3\n1\n");
}

namespace {

// Two players whose names differ only in case, each with single-player records, and
// multiplayer records of one of them and of a third player.
class RemoveDialog : public RecordsScreen {
protected:
    void SetUp() override {
        RecordsScreen::SetUp();
        // The fifth argument is the number of players: the first two records default to one, the
        // last two are multiplayer.
        save(1, "Player 1", 10, 3);
        save(2, "PLAYER 1", 20, 3);
        save(3, "Player 1", 30, 4, 2);
        save(4, "BOB", 40, 5, 3);
        open();
        screen().showPanel(1);
    }
    std::string names() { return component<engine::Text>("name").text; }
    // Looks the entry up by its exact text, because indexes shift as players come and go and two
    // names here differ only in case. A failed ASSERT_NE leaves this helper before setValue() gets
    // an index past the end, but the calling test runs on, marked as failed.
    void choose(const std::string& list, const std::string& name) {
        auto& users = component<engine::Dropdown>(list);
        const auto& options = users.options();
        const auto it = std::find(options.begin(), options.end(), name);
        ASSERT_NE(it, options.end()) << name;
        users.setValue(static_cast<int>(it - options.begin()));
    }
    void confirm() { component<engine::Button>("rmconfirmation_btn").press(); }
};

} // namespace

// One run of the remove dialog: what is pressed before confirming and which names remain.
struct RemoveCase {
    // Becomes the end of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    const char* crossedOut; // the choice pressed before confirming, or none
    // The name column afterwards, a line per record; empty when nothing is left.
    const char* left;
};

// Joins the dialog's records with a parameter. SetUp() runs again for each case, so one case's
// removals do not reach the next.
class RemoveChoice : public RemoveDialog, public testing::WithParamInterface<RemoveCase> {};

// No player is picked in "USRDEL", so the removal covers everybody and the game type alone
// decides.
TEST_P(RemoveChoice, RemovesExactlyTheGameTypesShownAsChosen) {
    if (GetParam().crossedOut != nullptr) {
        component<engine::Button>(GetParam().crossedOut).press();
    }
    confirm();
    EXPECT_EQ(names(), GetParam().left);
}

// Crossing out single player removes records 3 and 4 and leaves "Player 1" and "PLAYER 1";
// crossing out multiplayer removes records 1 and 2 and leaves "Player 1" and "BOB".
INSTANTIATE_TEST_SUITE_P(
    Choices, RemoveChoice,
    testing::Values(RemoveCase{"Untouched", nullptr, ""},
                    RemoveCase{"SinglePlayerCrossedOut", "rmsingle_btn", "Player 1\nPLAYER 1\n"},
                    RemoveCase{"MultiplayerCrossedOut", "rmmulti_btn", "Player 1\nBOB\n"}),
    [](const testing::TestParamInfo<RemoveCase>& instance) { return instance.param.name; });

// Both game types are still chosen, so records 1 and 3 go. Record 2 would go too if names were
// compared without regard to case.
TEST_F(RemoveDialog, RemovingAPlayerKeepsTheNameThatDiffersInCase) {
    choose("USRDEL", "Player 1");
    confirm();
    EXPECT_EQ(names(), "PLAYER 1\nBOB\n");
    // The filter's own player list must lose the removed name as well.
    EXPECT_EQ(component<engine::Dropdown>("QBUSERS").options(),
              (std::vector<std::string>{"ALL USERS", "BOB", "PLAYER 1"}));
}

// Once the filtered player is gone the old filter would match nothing, so the controller has to
// fall back to all players.
TEST_F(RemoveDialog, RemovingTheFilteredPlayerListsEveryoneLeft) {
    Achievement& s = screen();
    choose("QBUSERS", "Player 1");
    s.defQB("qbok");
    EXPECT_EQ(names(), "Player 1\nPlayer 1\n");
    choose("USRDEL", "Player 1");
    confirm();
    EXPECT_EQ(s.userid, 0);
    EXPECT_TRUE(s.whereArgs.empty());
    EXPECT_EQ(names(), "PLAYER 1\nBOB\n");
    // The player list is shorter now, so a kept index could point at another name or past the end.
    EXPECT_EQ(component<engine::Dropdown>("QBUSERS").value(), 0);
}

TEST_F(Browser, TheMenuOpensOnceTheDatabaseIsClosed) {
    component<engine::Button>("tomenu_btn").press();
    // The change of screen takes some frames after the press, so it is checked after three.
    testing_support::runFrames(app, 3);
    EXPECT_EQ(app.screens().current(), "Scenes/menu");
    EXPECT_TRUE(app.log().contains("Connection closed "));
}
