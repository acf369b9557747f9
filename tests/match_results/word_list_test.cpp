// The word list after a match, driven as a script would: a match played to its end by confirmed
// words and an error, the list opened from the end banner, a definition read, the missed words
// listed and lit, and the banner's countdown held until the list's own way out.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/light.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "match/word_list.h"
#include "match_play.h"
#include "wordnet/definitions.h"

#include <algorithm>
#include <gtest/gtest.h>

using nlohmann::json;
using testing_support::GameApp;

namespace {

class WordList : public testing::Test {
protected:
    /// Plays `settings` (an error limit of one) to its end: the first laid word found, then
    /// one error; `state` is the field as the driver read it before.
    void playToEnd(const std::string& settings) {
        ASSERT_TRUE(m.startQuickMatch(settings));
        state = m.run(R"({"state": true})")["state"];
        const json& first = state["lst"].at(0);
        json cells = json::array();
        for (std::size_t i = 0; i < first["x"].size(); ++i) {
            cells.push_back({first["x"][i], first["y"][i]});
        }
        m.run(json{{"confirm", {{"word", first["word"]}, {"cells", cells}}}}.dump());
        m.run(R"({"confirm": {"word": "QZXQ", "cells": [[0, 0], [1, 0], [2, 0], [3, 0]]}})");
        ASSERT_TRUE(
            m.runUntil([&] { return m.tryRun(R"({"dump": "wl_btn"})").value("ok", false); }, 20));
    }
    std::string list() { return m.dump("wl_content").value("text", ""); }
    /// Presses and lets go at the middle of line `n` of the word list.
    void clickLine(std::size_t n) {
        auto* rt = m.find("wl_content")->getComponent<engine::RectTransform>();
        const auto box = rt->screenRect();
        const float line = box.size.y / static_cast<float>(m.loadedCmgr().run.listedLines.size());
        const float y = box.max().y - (static_cast<float>(n) + 0.5f) * line;
        m.run(json{{"pointer", {box.center().x, y, true}}}.dump());
        m.run(json{{"pointer", {box.center().x, y, false}}}.dump());
    }

    GameApp m;
    json state;
};

TEST_F(WordList, ListsFoundAndMissedWordsAndShowsAChosenDefinition) {
    playToEnd("size=4,density=0.15,errors=1,seed=7,name=anna");
    lexidice::Cmgr& c = m.loadedCmgr();
    ASSERT_FALSE(c.isWin);
    m.run(R"({"tap": "wl_btn"})");
    ASSERT_NE(m.find("wl_panel"), nullptr);
    EXPECT_FALSE(m.tryRun(R"({"dump": "svpanel"})").value("ok", false))
        << "the banner gives way to the list";
    const std::string firstWord = state["lst"][0]["word"];
    const std::string shown = list();
    EXPECT_NE(shown.find("Found (1)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1. " + firstWord + "  <color=#A0A0A0>ANNA</color>"), std::string::npos)
        << shown;
    const std::size_t laid = state["lst"].size();
    EXPECT_NE(shown.find("Missed (" + std::to_string(laid - 1) + ")"), std::string::npos);
    for (std::size_t i = 1; i < laid; ++i) {
        const std::string w = state["lst"][i]["word"];
        EXPECT_NE(shown.find(">" + w + "</color>"), std::string::npos) << w << " missing";
    }
    EXPECT_NE(shown.find("Extra words (0)"), std::string::npos);

    // The first found word is the second line, under its heading.
    clickLine(1);
    EXPECT_EQ(c.run.chosenListed, 0);
    lexidice::wordnet::Definitions wordnet;
    const std::string definition = wordnet.define(firstWord).value_or("no definition");
    const std::string withDefinition = list();
    EXPECT_NE(withDefinition.find(lexidice::wrapLines(definition, 12).front()), std::string::npos)
        << withDefinition;
    clickLine(1);
    EXPECT_EQ(list(), shown) << "choosing it again closes the definition";
}

TEST_F(WordList, MissedWordsAreLitAndTheListHoldsTheBannerUntilItsWayOut) {
    playToEnd("size=4,density=0.15,errors=1,seed=7");
    lexidice::Cmgr& c = m.loadedCmgr();
    m.run(R"({"tap": "wl_btn"})");
    m.run(R"({"tap": "wl_light_btn"})");
    EXPECT_EQ(m.text("wl_light_btn_text"), "Lights out");
    const json& missed = state["lst"][1];
    const std::string die = "c" + std::to_string(missed["y"][0].get<int>()) + "_" +
                            std::to_string(missed["x"][0].get<int>());
    const engine::Light* light =
        c.tfld->find(die)->child(7).gameObject().getComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_GT(light->intensity, 0.0f);
    EXPECT_NEAR(light->color.g, 0.69f, 1e-3f);
    m.run(R"({"tap": "wl_light_btn"})");
    EXPECT_TRUE(light->intensity == 0.0f || light->color.g != 0.69f) << "a missed light stays on";

    // Far past the banner's time the match screen is still up.
    m.run(R"({"seconds": 12})");
    ASSERT_NE(m.cmgr(), nullptr);
    m.run(R"({"tap": "wl_menu_btn"})");
    EXPECT_TRUE(results_test::runUntilLeft(m));
}

TEST_F(WordList, ScrollsWithThePointerAndWithTheKeysAsOneStop) {
    playToEnd("size=8,density=0.4,errors=1,seed=3");
    m.run(R"({"tap": "wl_btn"})");
    auto* frame = m.find("wl_frame");
    ASSERT_NE(frame, nullptr);
    auto* scroll = frame->getComponent<engine::ScrollRect>();
    ASSERT_TRUE(scroll->canScroll()) << list();
    const auto stops = m.app().ui().keyFocus().stops();
    EXPECT_NE(std::find(stops.begin(), stops.end(), frame), stops.end());
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-3f) << "the list opens at its top";
    const auto box = frame->getComponent<engine::RectTransform>()->screenRect();
    m.run(json{{"pointer", {box.center().x, box.center().y, false}}}.dump());
    m.run(R"({"wheel": -1})");
    EXPECT_LT(scroll->normalizedPosition().y, 1.0f) << "the wheel scrolls the list";
    scroll->setNormalizedPosition({0.0f, 1.0f});
    while (m.app().ui().keyFocus().current() != frame) {
        m.run(R"({"action": "focus-next"})");
    }
    m.run(R"({"action": ["focus-move", "down"]})");
    EXPECT_LT(scroll->normalizedPosition().y, 1.0f);
}

TEST(WordListWrap, BreaksAtSpacesAndKeepsLongWordsWhole) {
    using V = std::vector<std::string>;
    EXPECT_EQ(lexidice::wrapLines("a small dog barks", 7), (V{"a small", "dog", "barks"}));
    EXPECT_EQ(lexidice::wrapLines("extraordinarily long", 5), (V{"extraordinarily", "long"}));
    EXPECT_EQ(lexidice::wrapLines("", 5), (V{""}));
}

} // namespace
