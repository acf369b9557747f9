// The found-word list: a chosen line shows the word's definition under it, a word WordNet does
// not know shows "no definition", and a click on a line chooses that line's word.
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/rect_transform.h"
#include "game_app.h"
#include "wordnet/definitions.h"

#include <gtest/gtest.h>

using testing_support::GameApp;

namespace {

class FoundDefinitions : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15,seed=21"));
        c = &m.loadedCmgr();
        ASSERT_GE(c->gs.lst.size(), 2U);
        c->gs.lst[0].isSeen = true;
        c->gs.lst[1].isSeen = true;
        lexidice::Path madeUp;
        madeUp.word = "QZXVQ";
        madeUp.isSeen = true;
        madeUp.isExtra = true;
        c->gs.lst.push_back(madeUp);
        c->getStat();
    }
    std::string list() { return m.text("wcontent"); }
    std::string word(std::size_t i) { return c->gs.lst[i].word.value_or(""); }

    GameApp m;
    lexidice::Cmgr* c = nullptr;
};

TEST_F(FoundDefinitions, ChosenWordShowsItsDefinitionAndClosesWhenChosenAgain) {
    lexidice::wordnet::Definitions wordnet;
    const std::string expected = wordnet.define(word(1)).value_or("no definition");
    c->chooseFoundWord(1);
    // The definition runs over as many lines as the list's width takes, each in its colour.
    std::string joined = list();
    const std::string lineBreak = "</color>\n<color=#BFE6FF>";
    for (auto at = joined.find(lineBreak, joined.find(lineBreak) + 1); at != std::string::npos;
         at = joined.find(lineBreak, at)) {
        joined.replace(at, lineBreak.size(), " ");
    }
    EXPECT_NE(joined.find(word(1) + lineBreak + expected + "</color>"), std::string::npos)
        << list();
    c->chooseFoundWord(2);
    EXPECT_NE(list().find("<color=#BFE6FF>no definition</color>"), std::string::npos) << list();
    EXPECT_EQ(list().find(expected), std::string::npos);
    c->chooseFoundWord(2);
    EXPECT_EQ(list().find("no definition"), std::string::npos) << list();
}

TEST_F(FoundDefinitions, AClickChoosesTheLineUnderThePointer) {
    auto* rt = m.find("wcontent")->getComponent<engine::RectTransform>();
    const auto box = rt->screenRect();
    const float line = box.size.y / static_cast<float>(c->run.foundLines.size());
    // The middle of the second line.
    m.app().input().setPointer({box.center().x, box.max().y - 1.5f * line}, false);
    c->chooseFoundLine();
    EXPECT_EQ(c->run.chosenFoundPath, 1);
    EXPECT_NE(list().find("<color=#7FD8FF>" + word(1) + "</color>"), std::string::npos);
}

} // namespace
