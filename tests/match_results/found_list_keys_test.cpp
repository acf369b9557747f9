// The match's found-word list by keyboard: Tab reaches it, the arrows move the chosen line and
// Page Up and Page Down move it a page, Enter and Space open and close its definition, and the
// chosen line and its definition stay in view in both window shapes. A word found later keeps
// the choice on its word; a drag on the list scrolls it and chooses nothing.
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "match_play.h"

#include <algorithm>
#include <gtest/gtest.h>

using testing_support::GameApp;
using namespace results_test;

namespace {

constexpr const char* kDefinitionColour = "<color=#BFE6FF>";

class FoundListKeys : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        m.app().input().setScreenSize(GetParam().x, GetParam().y);
        // Many words on a big field: the list is longer than its frame.
        ASSERT_TRUE(m.startQuickMatch("size=8,density=0.5,seed=7"));
        c = &m.loadedCmgr();
        findWords(m, 14);
        testing_support::runFrames(m.app(), 2);
        ASSERT_GE(found(), 10);
    }
    void key(const std::string& name) { m.run(R"({"key": ")" + name + R"("})"); }
    std::string focus() { return m.run(R"({"focus": null})").value("focus", ""); }
    int found() const { return c->foundWordCount(); }
    std::string foundWord(int place) const {
        for (const lexidice::Path& p : c->gs.lst) {
            if (p.isSeen && place-- == 0) {
                return p.word.value_or("");
            }
        }
        return {};
    }
    bool definitionShown() {
        return m.text("wcontent").find(kDefinitionColour) != std::string::npos;
    }
    /// Tabs to the found-word list; false when Tab never reaches it.
    bool tabToList() {
        for (int i = 0; i < 30; ++i) {
            key("tab");
            if (focus() == "wframe") {
                return true;
            }
        }
        return false;
    }
    /// The chosen word's line and its definition lie inside the list's frame on the screen.
    void expectChosenInView() {
        const auto lines = c->foundLinesRect(true);
        ASSERT_TRUE(lines.has_value());
        const engine::UiRect view =
            m.find("wframe")->getComponent<engine::ScrollRect>()->viewport()->screenRect();
        const float slack = 1.0f;
        // A definition longer than the frame shows from its word on.
        const auto word = c->foundLinesRect(false);
        EXPECT_GE((lines->size.y > view.size.y ? word : lines)->min.y, view.min.y - slack);
        EXPECT_LE(lines->max().y, view.max().y + slack);
        // The list is sized by the lines it shows, and its text draws them that far apart.
        const std::string text = m.text("wcontent");
        const auto count = static_cast<long>(c->run.foundLines.size());
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), count);
        engine::GameObject* content = m.find("wcontent");
        EXPECT_NEAR(content->getComponent<engine::Text>()->linePitch * static_cast<float>(count),
                    content->getComponent<engine::RectTransform>()->rect().size.y, 0.01f);
    }
    /// The chosen word's line is lit and its definition's lines follow it.
    bool openUnder(const std::string& word) {
        return m.text("wcontent")
                   .find("<color=#7FD8FF>" + word + "</color>\n" + kDefinitionColour) !=
               std::string::npos;
    }

    GameApp m;
    lexidice::Cmgr* c = nullptr;
};

} // namespace

TEST_P(FoundListKeys, TabReachesTheListArrowsChooseEnterAndSpaceOpenAndClose) {
    ASSERT_TRUE(tabToList());
    EXPECT_EQ(c->chosenFoundPlace(), -1) << "reaching the list chooses nothing yet";
    key("down");
    EXPECT_EQ(c->chosenFoundPlace(), 0);
    EXPECT_FALSE(definitionShown()) << "moving only chooses";
    key("down");
    key("down");
    key("up");
    EXPECT_EQ(c->chosenFoundPlace(), 1);
    EXPECT_EQ(focus(), "wframe") << "the arrows stay with the list";
    // The focus outline is round the chosen line.
    const auto outline = m.app().ui().keyFocus().outline();
    const auto line = c->foundLinesRect(false);
    ASSERT_TRUE(outline && line);
    EXPECT_NEAR(outline->center().y, line->center().y, 0.5f);

    key("enter");
    EXPECT_TRUE(c->run.foundDefinitionOpen);
    const std::string word = foundWord(1);
    EXPECT_NE(m.text("wcontent").find(kDefinitionColour + c->definitionOf(word).substr(0, 8)),
              std::string::npos)
        << "the second found word's definition: " << m.text("wcontent");
    expectChosenInView();
    key("down");
    EXPECT_EQ(c->chosenFoundPlace(), 2);
    EXPECT_TRUE(definitionShown()) << "an open definition follows the chosen line";
    key("space");
    EXPECT_FALSE(definitionShown());
    EXPECT_EQ(c->chosenFoundPlace(), 2) << "closing keeps the line chosen";

    // The ends hold: up past the first word, down past the newest.
    for (int i = 0; i < found() + 3; ++i) {
        key("up");
    }
    EXPECT_EQ(c->chosenFoundPlace(), 0);
    expectChosenInView();
    for (int i = 0; i < found() + 3; ++i) {
        key("down");
    }
    EXPECT_EQ(c->chosenFoundPlace(), found() - 1);
    key("enter");
    expectChosenInView();
}

TEST_P(FoundListKeys, TheChosenLineAndItsDefinitionStayInViewWhereverTheListWasScrolled) {
    auto* scroll = m.find("wframe")->getComponent<engine::ScrollRect>();
    ASSERT_TRUE(scroll->canScroll());
    ASSERT_TRUE(tabToList());
    key("up"); // the newest word, at the bottom where the list stands
    key("enter");
    expectChosenInView();
    // Scrolled to the newest words, the first word is out of sight: choosing it brings it in.
    scroll->setNormalizedPosition({0.0f, 0.0f});
    for (int i = 0; i < found(); ++i) {
        key("up");
    }
    EXPECT_EQ(c->chosenFoundPlace(), 0);
    expectChosenInView();
}

TEST_P(FoundListKeys, PageDownAndPageUpMoveTheChosenLineByTheWordsAViewShows) {
    ASSERT_TRUE(tabToList());
    key("down");
    ASSERT_EQ(c->chosenFoundPlace(), 0);
    // A page is the lines the view shows whole, less one kept from the page before.
    const int page = c->foundWordsPerPage();
    const float view =
        m.find("wframe")->getComponent<engine::ScrollRect>()->viewport()->screenRect().size.y;
    const float line = c->foundLinesRect(false)->size.y;
    EXPECT_LE(static_cast<float>(page + 1) * line, view + 0.5f);
    EXPECT_GT(static_cast<float>(page + 2) * line, view);
    ASSERT_GT(page, 1);
    ASSERT_LT(2 * page, found());

    key("pagedown");
    EXPECT_EQ(c->chosenFoundPlace(), page);
    expectChosenInView();
    key("pagedown");
    EXPECT_EQ(c->chosenFoundPlace(), 2 * page);
    key("pageup");
    EXPECT_EQ(c->chosenFoundPlace(), page);
    key("enter");
    key("pageup");
    EXPECT_EQ(c->chosenFoundPlace(), 0);
    EXPECT_TRUE(openUnder(foundWord(0))) << "an open definition follows the chosen line";
    expectChosenInView();
    // The ends hold.
    for (int i = 0; i <= found() / page; ++i) {
        key("pagedown");
    }
    EXPECT_EQ(c->chosenFoundPlace(), found() - 1);
    expectChosenInView();
    key("pageup");
    EXPECT_EQ(c->chosenFoundPlace(), found() - 1 - page);
    EXPECT_EQ(focus(), "wframe") << "the pages stay with the list";
}

TEST_P(FoundListKeys, AWordFoundBeforeTheChosenOneMovesNeitherTheChoiceNorItsOpenDefinition) {
    // Two hidden words; the later one is found and chosen, then the earlier one is found.
    const std::vector<lexidice::Path>& laid = c->gs.lst;
    std::vector<std::size_t> hidden;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        if (!laid[i].isSeen && !laid[i].isExtra) {
            hidden.push_back(i);
        }
    }
    ASSERT_GE(hidden.size(), 2U);
    const lexidice::Path later = laid[hidden.back()];
    const lexidice::Path earlier = laid[hidden.front()];
    const std::string word = later.word.value_or("");
    findWord(m, later);
    ASSERT_TRUE(tabToList());
    key("up"); // the last word of the list
    ASSERT_EQ(foundWord(c->chosenFoundPlace()), word);
    key("enter");
    ASSERT_TRUE(openUnder(word));
    const int place = c->chosenFoundPlace();

    findWord(m, earlier);
    testing_support::runFrames(m.app(), 2);
    EXPECT_EQ(c->chosenFoundPlace(), place + 1) << "the new word goes in before it";
    EXPECT_EQ(foundWord(c->chosenFoundPlace()), word);
    EXPECT_TRUE(c->run.foundDefinitionOpen);
    EXPECT_TRUE(openUnder(word)) << m.text("wcontent");
    expectChosenInView();
    // The keys go on from the same word.
    key("up");
    EXPECT_EQ(c->chosenFoundPlace(), place);
}

TEST_P(FoundListKeys, ADragOnTheListScrollsAndChoosesNothing) {
    auto* scroll = m.find("wframe")->getComponent<engine::ScrollRect>();
    const engine::UiRect view = scroll->viewport()->screenRect();
    const float before = scroll->normalizedPosition().y;
    const glm::vec2 at = view.center();
    // Pressed, then let go far below in the very next frame: a flick.
    m.run(nlohmann::json{{"pointer", {at.x, at.y, true}}}.dump());
    m.run(nlohmann::json{{"pointer", {at.x, at.y - 0.3f * view.size.y, false}}}.dump());
    EXPECT_EQ(c->chosenFoundPlace(), -1) << "a drag is no choice";
    EXPECT_NE(scroll->normalizedPosition().y, before) << "it scrolls";
    // Pressed and let go in place, it chooses the line under it.
    m.run(nlohmann::json{{"pointer", {at.x, at.y, true}}}.dump());
    m.run(nlohmann::json{{"pointer", {at.x, at.y, false}}}.dump());
    EXPECT_GE(c->chosenFoundPlace(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FoundListKeys,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& p) {
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });
