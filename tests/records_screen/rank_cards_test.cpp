// Rank cards: the strip layout, the card built in code, its filling from the records and turning
// it over.
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scale.h"
#include "records/rank_cards.h"
#include "records_screen_fixture.h"

using namespace lexidice;

namespace {

// Covers rank cards from the bare arithmetic of cardLayout() up to the panel that shows them. The
// fixture's tests save records, open the screen and call showPanel(2), which builds one card per
// player with single-player records, best total first; a second call closes the panel and destroys
// the cards. Cards are found by their names "cell_0", "cell_1" and so on, and their parts by child
// index. Destroyed children are skipped when names are collected, so a closed panel counts as
// empty within the same frame.
std::vector<std::string> childNames(engine::GameObject& o) {
    std::vector<std::string> out;
    for (engine::Transform* c : o.transform().children()) {
        if (!c->gameObject().destroyed()) {
            out.push_back(c->gameObject().name());
        }
    }
    return out;
}

// Adds shortcuts for reading a card's place and its texts.
class Cards : public RecordsScreen {
protected:
    engine::RectTransform& rect(const std::string& name) {
        return component<engine::RectTransform>(name);
    }
    // Goes by index because the parts have the same names on each card. The indexes follow the
    // template's order: 1 is the name, 3 the total score, 7 the word count, 11 the average words
    // and 15 the rank.
    std::string childText(const std::string& card, int index) {
        return object(card)
            .transform()
            .child(static_cast<size_t>(index))
            .gameObject()
            .getComponent<engine::Text>()
            ->text;
    }
};

} // namespace

// The strip is as many parent widths long as the cards need, and slots are fractions of the whole
// strip. Four cards at three per width need two widths, so each slot is 1/6 wide and the last two
// stay free.
TEST(CardLayout, ThreeCardsPerParentWidthHighestScoreFirst) {
    EXPECT_TRUE(cardLayout(0).slots.empty());

    const CardLayout one = cardLayout(1);
    EXPECT_EQ(one.groups, 1);
    ASSERT_EQ(one.slots.size(), 1u);
    EXPECT_EQ(one.slots[0].name, "cell_0");
    EXPECT_FLOAT_EQ(one.slots[0].x1, 1.0f / 3.0f);

    const CardLayout four = cardLayout(4);
    EXPECT_EQ(four.groups, 2);
    ASSERT_EQ(four.slots.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(four.slots[i].name, "cell_" + std::to_string(i));
        EXPECT_EQ(four.slots[i].card, static_cast<int>(i));
        EXPECT_FLOAT_EQ(four.slots[i].x0, static_cast<float>(i) / 6.0f);
        EXPECT_FLOAT_EQ(four.slots[i].x1, static_cast<float>(i + 1) / 6.0f);
    }

    // Two per width: three cards take two widths, a third of the strip each.
    const CardLayout wider = cardLayout(3, 2);
    EXPECT_EQ(wider.groups, 2);
    ASSERT_EQ(wider.slots.size(), 3u);
    EXPECT_FLOAT_EQ(wider.slots[2].x0, 2.0f / 4.0f);
    EXPECT_FLOAT_EQ(wider.slots[2].x1, 3.0f / 4.0f);
    // Zero cards per width must give an empty layout instead of a division by zero.
    EXPECT_TRUE(cardLayout(3, 0).slots.empty());
}

TEST_F(Cards, NoSinglePlayerRecordsBuildNoCardButShowTheNotice) {
    // Two players make this a multiplayer record, so ANNA gets no card.
    save(1, "ANNA", 30, 5, 2);
    open();
    screen().showPanel(2);
    testing_support::runFrames(app, 2);
    EXPECT_TRUE(object("PRDLG").activeSelf());
    EXPECT_TRUE(childNames(object("total")).empty());
    bool noticed = false;
    for (const auto& n : app.services().notices()) {
        // Compares the beginning alone, so the rest of the notice may change freely.
        noticed = noticed || n.text.starts_with("NOTE: Extra words (yellow colored)");
    }
    EXPECT_TRUE(noticed);
    // The notice stands over the screen's buttons, and only on this screen.
    EXPECT_GE(app.services().noticeFloor(), rect("panel2_btn").anchorMax.y);
    // Leaving the screen must give the raised floor back, or notices on the menu would stand too
    // high.
    ASSERT_FALSE(app.screens().loadNow("Scenes/menu").has_value());
    testing_support::runFrames(app, 2);
    EXPECT_EQ(app.services().noticeFloor(), 0.0f);
}

// Five names are saved but four cards are expected: EVE's 5000 would lead if multiplayer scores
// counted.
TEST_F(Cards, FourPlayersStandInTheirSlotsAndAreFilled) {
    save(1, "ANNA", 1200, 5, 1, 0, 45);
    save(2, "ANNA", 800, 5, 1, 0, 45);
    save(3, "BOB", 700, 4);
    save(4, "CARL", 600, 4);
    save(5, "DORA", 50, 3);
    save(6, "EVE", 5000, 6, 2); // multiplayer only: no card
    open();
    screen().showPanel(2);
    EXPECT_EQ(childNames(object("total")),
              (std::vector<std::string>{"cell_0", "cell_1", "cell_2", "cell_3"}));
    // Two parent widths for four cards; the slot fractions below are therefore sixths.
    EXPECT_EQ(rect("total").anchorMax, glm::vec2(2.0f, 1.0f));
    EXPECT_EQ(rect("total").pivot, glm::vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rect("cell_0").anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(rect("cell_1").anchorMin.x, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(rect("cell_3").anchorMax.x, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(rect("cell_2").anchorMin.y, 0.05f);
    EXPECT_EQ(rect("cell_0").pivot, glm::vec2(0.1f, 1.0f));

    // The highest total single-player score is ANNA's, on cell_0.
    EXPECT_EQ(childText("cell_0", 1), "ANNA");
    // 1200 and 800 added up, with a group separator.
    EXPECT_EQ(childText("cell_0", 3), "2,000");
    EXPECT_EQ(childText("cell_0", 7), "22");  // 11 words each
    EXPECT_EQ(childText("cell_0", 11), "11"); // average words
    EXPECT_EQ(childText("cell_0", 15), "NORMAL UNERRING NEGLIGENT NEWCOMER ");
    EXPECT_EQ(childText("cell_3", 1), "DORA");
    EXPECT_EQ(childText("cell_3", 15), "TINY ERRING UNFOCUSED NEWCOMER ");
}

TEST_F(Cards, UnderALargerTextSizeTwoCardsShareTheWidthInsteadOfThree) {
    // Four cards keep the strip at two widths for either number per width, so a difference in the
    // slots comes from the number per width alone.
    for (int n = 1; n <= 4; ++n) {
        save(n, "P" + std::to_string(n), 100 * n, 4);
    }
    // Four cards take two widths either way: two per width, or three and one. The notice keeps
    // above the screen's buttons, which grow with the text (in two rows in a tall window).
    struct Case {
        // The text size in percent and the window's width and height.
        int percent, w, h;
        float perWidth;
    };
    for (const Case c :
         {Case{150, 1280, 720, 2}, {100, 1280, 720, 3}, {125, 1280, 720, 2}, {150, 720, 1280, 2}}) {
        SCOPED_TRACE(testing::Message() << c.percent << " % " << c.w << "x" << c.h);
        // Text size and window are set before open(), so the screen and its cards are built under
        // them.
        engine::setUiScalePercent(app.prefs(), c.percent);
        app.input().setScreenSize(c.w, c.h);
        open();
        screen().showPanel(2);
        testing_support::runFrames(app, 1);
        // Two per width give 1/4 for the second card's left edge, three give 1/6.
        EXPECT_FLOAT_EQ(rect("cell_1").anchorMin.x, 1.0f / (2.0f * c.perWidth));
        EXPECT_EQ(rect("total").anchorMax.x, 2.0f);
        EXPECT_GE(app.services().noticeFloor(), rect("panel0_btn").anchorMax.y);
        EXPECT_GE(app.services().noticeFloor(), rect("tomenu_btn").anchorMax.y);
    }
}

// Other tests reach a card's parts by index, so a part added or moved here shifts the numbers they
// use.
TEST_F(Cards, TheTemplateHasItsChildrenInOrder) {
    save(1, "ANNA", 10, 5);
    open();
    screen().showPanel(2);
    EXPECT_EQ(childNames(object("cell_0")),
              (std::vector<std::string>{
                  "userico", "username", "winico", "sumscore", "wordico", "hintico", "errorico",
                  "wordcounter", "hintcounter", "errorcounter", "average_caption", "word_average",
                  "hint_average", "error_average", "rank_caption", "rank_value", "wrist"}));
    EXPECT_FLOAT_EQ(rect("cell_0").anchorMax.x, 1.0f / 3.0f);
    // The rank belongs to the back, and a new card shows its front.
    EXPECT_FALSE(object("rank_value").activeSelf());
    EXPECT_EQ(rect("wrist").anchorMin, glm::vec2(0.35f, 0.03f));
}

TEST_F(Cards, TheButtonTurnsOnlyItsOwnCardAndTwiceBack) {
    save(1, "ANNA", 100, 5);
    save(2, "BOB", 50, 5);
    open();
    screen().showPanel(2);
    // Gives the pair front shown, back shown, judged by the total score and by the rank. Exactly
    // one of the two should be true.
    auto side = [this](const char* card) {
        engine::Transform& t = object(card).transform();
        return std::make_pair(t.child(3).gameObject().activeSelf(),
                              t.child(15).gameObject().activeSelf());
    };
    auto wrist = [this](const char* card) {
        return object(card).transform().child(16).gameObject().getComponent<engine::Button>();
    };
    // Starts with the second card: a button that still acted on the first one would turn cell_0
    // and fail below.
    wrist("cell_1")->press();
    EXPECT_EQ(side("cell_1"), std::make_pair(false, true));
    EXPECT_EQ(side("cell_0"), std::make_pair(true, false));
    EXPECT_TRUE(object("cell_1").transform().child(1).gameObject().activeSelf()); // the name
    wrist("cell_1")->press();
    EXPECT_EQ(side("cell_1"), std::make_pair(true, false));
    wrist("cell_0")->press();
    EXPECT_EQ(side("cell_0"), std::make_pair(false, true));
}

TEST_F(Cards, ATemplateWithoutItsTurnOverButtonIsLoggedNotFollowed) {
    // The built template with its button taken off, and a template with no children at all.
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built ? "built template" : "bare template");
        engine::GameObject& total = app.world().create("strip");
        engine::GameObject* first = nullptr;
        if (built) {
            first = &buildCardTemplate(app, total.transform());
            engine::GameObject& wrist = first->transform().child(16).gameObject();
            // Takes away the component but keeps the child, so the indexes and the number of
            // children stay the same.
            wrist.destroyComponent(*wrist.getComponent<engine::Button>());
        } else {
            first = &app.world().create("cell_0", &total.transform());
        }
        (void)app.log().takeCaptured();
        layCards(app, total.transform(), *first, 2, [](int) {});
        EXPECT_TRUE(app.log().contains("has no button on its child 'wrist'"));
    }
}

TEST_F(Cards, ClosingThePanelDestroysTheCardsAndOpeningRebuildsThem) {
    save(1, "ANNA", 100, 5);
    open();
    screen().showPanel(2);
    // The same call closes a panel that is open.
    screen().showPanel(2);
    EXPECT_FALSE(object("PRDLG").activeSelf());
    EXPECT_TRUE(childNames(object("total")).empty());
    testing_support::runFrames(app, 1);
    screen().showPanel(2);
    // One card and no leftovers: the rebuilt strip must not keep cards from the first opening.
    EXPECT_EQ(childNames(object("total")), std::vector<std::string>{"cell_0"});
}

TEST_F(Cards, TheBestPlayersCardOpensInViewWhereverTheStripWasScrolled) {
    const char* players[] = {"ANNA", "BOB", "CARL", "DORA", "EVE"};
    // Scores rise from 100 to 500, so the best player is the one saved last and the cards must
    // reverse the order of saving.
    for (int i = 0; i < 5; ++i) {
        save(i + 1, players[i], 100 * (i + 1), 5);
    }
    open();
    screen().showPanel(2);
    testing_support::runFrames(app, 1);
    auto& strip = component<engine::ScrollRect>("cards");
    // Scrolls to the far right; the assertion after it proves that the strip really moved, without
    // which the test would show nothing.
    strip.setNormalizedPosition({1.0f, 0.0f});
    ASSERT_LT(rect("total").anchoredPosition.x, 0.0f);
    screen().showPanel(2);
    testing_support::runFrames(app, 1);
    screen().showPanel(2);
    testing_support::runFrames(app, 1);
    EXPECT_EQ(strip.normalizedPosition().x, 0.0f);
    EXPECT_EQ(childText("cell_0", 1), "EVE");
    EXPECT_FLOAT_EQ(rect("cell_0").anchorMin.x, 0.0f);
    // The rest follow by total score, highest first.
    for (int i = 1; i < 5; ++i) {
        const std::string card = "cell_" + std::to_string(i);
        // Card 1 is players[3], DORA, and card 4 is players[0], ANNA.
        EXPECT_EQ(childText(card, 1), players[4 - i]);
        EXPECT_GT(rect(card).anchorMin.x, rect("cell_" + std::to_string(i - 1)).anchorMin.x);
    }
}
