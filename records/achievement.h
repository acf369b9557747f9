// Achievement: the records screen's controller, on "Main Camera". The screen's controls send it
// requests by name (defQB) and open or close its panels (showPanel); it keeps the filter and the
// ordering that the records store lists with, and builds the rank cards.
//
//     {"target": "Main Camera", "call": "defQB", "args": ["osize"]}
//     {"target": "Main Camera", "call": "showPanel", "args": [2]}
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "persistent/a_state.h"
#include "records/query_builder.h"

#include <memory>
#include <string>
#include <vector>

namespace lexidice {

class Achievement : public engine::ComponentOf<Achievement> {
public:
    static constexpr const char* kTypeName = "Achievement";
    static constexpr const char* kAtLeastOne = "AT LEAST ONE OPTION SHOULD BE SELECTED";
    /// The first entry of the word-set filter "QBWORDS".
    static constexpr const char* kAllWordSets = "ALL WORD SETS";

    Achievement();
    Achievement(const Achievement& other);
    ~Achievement() override;

    void start() override;
    void onDestroy() override;

    /// One request of the screen's controls, by name; unknown names are only logged.
    void defQB(const std::string& def);
    /// 0 query builder, 1 remove dialog, 2 rank cards: toggles the panel; 3 the at-least-one
    /// message.
    void showPanel(int show);
    /// Shows `s` in MSG_PAN for `time` seconds; −1 leaves it shown.
    engine::Task showMSG(std::string s, int time);
    /// Closes the records database, then opens the menu.
    engine::Task tomenu();

    /// Builds `count` rank cards under `total`; nothing for 0.
    void buildCardList(int count);
    /// Turns the card "cell_" + card over.
    void showBack(int card);
    /// Builds and fills a card for every player with single-player records.
    void fillRankCards();

    /// The filter and ordering the records store lists with.
    RecordsFilter filter() const;

    std::unique_ptr<AState> a;
    int userid = 0;
    bool isLock = false;
    QueryChoices choices;
    bool isrmsingle = true;
    bool isrmmulti = true;
    bool otry = true, oscores = true, onames = true, osize = true, oerrors = true, otime = true,
         orules = true, opos = true;
    bool isQBPan = false;
    bool isRmPan = false;
    std::string where = " where";
    std::vector<std::string> whereArgs; ///< values bound to `where` (the chosen player's name)
    std::string orderby = " ";
    engine::WeakObject tqb, rmdlg, prdlg, msgpan;
    engine::WeakObject spsel, mpsel, vbhb, alldir;
    engine::WeakObject rmscrest, rmmcrest;
    engine::WeakObject spfirehand, mpfirehand;

private:
    void qbwhere();
    void chooseUser();
    /// Fills "QBWORDS": every set, after kAllWordSets.
    void fillWordSetChoice();
    void chooseWordSet();
    void listRecords();
    void removeRecords();
    void keepChosenPlayer();
    void fitListHeight();
    void keepNoticesAboveTheButtons();
    bool* sortFlag(std::string_view request);
    void sortBy(const SortColumn& column);
    void hideArrows();
    void switchFilter(bool& flag, bool partner, engine::WeakObject& mark);
    void switchLimit(bool& flag, bool partner, const char* toggle);
    void switchRemoval(bool& flag, bool partner, engine::WeakObject& cross,
                       engine::WeakObject& marker);
    void togglePanel(engine::WeakObject& panel, bool* shown);
    void togglePanelCards();
    engine::GameObject* find(const char* name) const;

    /// Set while the records store refills the player lists, whose selection changes then are
    /// the store's, not the player's.
    bool listing_ = false;
    std::string chosenName_;
    float listMinHeight_ = -1.0f;
};

} // namespace lexidice
