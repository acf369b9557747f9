// A zoom control pressed or released while a dialog is up answers nothing: the save dialog and
// the rewrite question wait for their own buttons.
#include "engine/game_object.h"
#include "engine/ui/event_trigger.h"
#include "match_play.h"

#include <gtest/gtest.h>

using engine::EventTriggerType;
using testing_support::GameApp;
using namespace results_test;

namespace {

const std::string kField = "size=4,density=0.15,hints=on,seed=7,name=anna";

void fire(GameApp& m, const std::string& control, EventTriggerType type) {
    engine::GameObject* o = m.find(control);
    ASSERT_NE(o, nullptr) << control;
    auto* trigger = o->getComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr) << control;
    ASSERT_TRUE(trigger->fire(type)) << control;
}

/// Presses and releases both zoom controls as a finger does, a few frames apart.
void pressBothZooms(GameApp& m) {
    for (const char* control : {"zoom_in", "zoom_out"}) {
        fire(m, control, EventTriggerType::PointerDown);
        testing_support::runFrames(m.app(), 3);
        fire(m, control, EventTriggerType::PointerUp);
        testing_support::runFrames(m.app(), 2);
    }
}

TEST(DialogZoom, TheSaveDialogWaitsForItsOwnAnswer) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    findWords(m, 1);
    lexidice::Cmgr& c = m.loadedCmgr();
    // Held while the dialog opens, released in it.
    fire(m, "zoom_in", EventTriggerType::PointerDown);
    testing_support::runFrames(m.app(), 3);
    c.LoadMMenu();
    ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
    fire(m, "zoom_in", EventTriggerType::PointerUp);
    testing_support::runFrames(m.app(), 2);
    pressBothZooms(m);
    ASSERT_NE(m.cmgr(), nullptr) << "a zoom control left the match";
    EXPECT_TRUE(c.isModal);
    EXPECT_EQ(m.text("load_bar_text"), "Save game");
    m.click("save_ok_btn");
    ASSERT_TRUE(runUntilLeft(m));
    EXPECT_EQ(savedGames(m).size(), 1u);
}

TEST(DialogZoom, TheRewriteQuestionWaitsForItsOwnAnswer) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch(kField));
    findAllWords(m);
    ASSERT_TRUE(runUntilLeft(m));
    const auto first = recordRows(m);
    ASSERT_EQ(first.size(), 1u);

    ASSERT_TRUE(m.startQuickMatch(kField + ",errors=1"));
    lexidice::Cmgr& c = m.loadedCmgr();
    makeError(m);
    ASSERT_TRUE(c.isModal);
    pressBothZooms(m);
    EXPECT_TRUE(c.isModal) << "a zoom control answered the question";
    EXPECT_TRUE(c.mcr->rotLocked());
    EXPECT_TRUE(c.mcr->moveLocked());
    m.click("save_no_btn");
    ASSERT_TRUE(runUntilLeft(m));
    EXPECT_EQ(recordRows(m), first);
}

} // namespace
