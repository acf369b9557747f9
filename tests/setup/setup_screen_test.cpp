// The setup screen through the headless driver: options, name, start and back.
#include "engine/screens.h"
#include "setup_screen.h"

using setup_test::SetupScreen;

// The slider's raw value, the caption and the stored option are three different things here. 7 is
// stored as 5 and shown as 00:05, 88 is shown as 01:30 (90 minutes), and 1440 minutes roll over
// into one day.
TEST_F(SetupScreen, SlidersSetTheOptionsAndTheirCaptions) {
    run(R"({"slider": ["ftime", 7]})");
    EXPECT_FLOAT_EQ(dump("ftime")["value"].get<float>(), 5.0f);
    EXPECT_EQ(dump("time_cap")["text"], "00:05");
    EXPECT_FLOAT_EQ(spmgr().t_lim_val, 5.0f);
    run(R"({"slider": ["ftime", 88]})");
    EXPECT_EQ(dump("time_cap")["text"], "01:30");
    run(R"({"slider": ["ftime", 1440]})");
    EXPECT_EQ(dump("time_cap")["text"], "1day 00:00");
    // The bottom of the range is stored as -1, not as 0 or 1, and the caption shows dashes instead
    // of a time.
    run(R"({"slider": ["ftime", 1]})");
    EXPECT_EQ(dump("time_cap")["text"], "--:--");
    EXPECT_FLOAT_EQ(spmgr().t_lim_val, -1.0f);

    run(R"({"slider": ["ferror", 4]})");
    EXPECT_EQ(dump("err_cap")["text"], "Errors 4");
    EXPECT_EQ(spmgr().e_lim_val, 4);
    // Zero follows the same rule as the time: -1 is stored, so code reading the option must not
    // expect 0.
    run(R"({"slider": ["ferror", 0]})");
    EXPECT_EQ(dump("err_cap")["text"], "Errors -");
    EXPECT_EQ(spmgr().e_lim_val, -1);

    // The caption cuts the fraction off, 15.7 becoming 15 rather than 16, while the option keeps
    // the full 0.157.
    run(R"({"slider": ["fden", 0.157]})");
    EXPECT_EQ(dump("fden_cap")["text"], "Density 15%");
    EXPECT_NEAR(spmgr().density, 0.157f, 1e-6);
    run(R"({"slider": ["fsize", 5]})");
    EXPECT_EQ(dump("fldsz_cap")["text"], "Size 5x5");
    EXPECT_EQ(spmgr().fieldsz, 5);
}

TEST_F(SetupScreen, TogglesFlipHintsAndDiagonals) {
    EXPECT_FALSE(spmgr().allow_hints);
    run(R"({"click": "hint_tgl"})");
    EXPECT_TRUE(spmgr().allow_hints);
    EXPECT_EQ(dump("allowhints")["sprite"], "Sprites/GAMEL:14");
    EXPECT_TRUE(app().log().contains("allow_hints: true"));
    run(R"({"click": "hint_tgl"})");
    EXPECT_FALSE(spmgr().allow_hints);
    EXPECT_EQ(dump("allowhints")["sprite"], "Sprites/GAMEL:9");
    run(R"({"click": "slash_tgl"})");
    EXPECT_TRUE(spmgr().allow_slash);
    EXPECT_EQ(dump("allowslash")["sprite"], "Sprites/GAMEL:16");
}

TEST_F(SetupScreen, TheNameIsKeptUpperCaseForTheNextVisit) {
    EXPECT_EQ(spmgr().pname, "Player 1");
    EXPECT_EQ(dump("Placeholder")["text"], "Player 1");
    // An empty entry leaves the name that was there before.
    run(R"({"type": ["name_fld", ""]})");
    EXPECT_EQ(spmgr().pname, "Player 1");
    run(R"({"type": ["name_fld", "anna"]})");
    EXPECT_EQ(dump("player")["text"], "ANNA");
    EXPECT_EQ(spmgr().pname, "ANNA");
    run(R"({"click": "back_btn"})");
    run(R"({"frames": 2})");
    EXPECT_EQ(app().screens().current(), "Scenes/menu");
    // The search includes inactive objects, so an spmgr that was merely switched off would fail
    // here too.
    EXPECT_EQ(app().world().findIncludingInactive("spmgr"), nullptr);
    // Shutting down before reopening means the name can only come back from the data folder.
    app().shutdown();
    open(); // a new run on the same data folder
    EXPECT_EQ(spmgr().pname, "ANNA");
    EXPECT_EQ(dump("Placeholder")["text"], "ANNA");
}

TEST_F(SetupScreen, StartLoadsTheMatchInTheBackgroundWithTheOptions) {
    run(R"({"slider": ["fsize", 4]})");
    run(R"({"click": "hint_tgl"})");
    run(R"({"click": "start_btn"})");
    // Read straight after the click, before further frames can finish the load.
    EXPECT_TRUE(spmgr().isLoading);
    run(R"({"wait_for": "c3_3", "timeout": 10})");
    EXPECT_EQ(app().screens().current(), "Scenes/wcube");
    run(R"({"frames": 1})");
    lexidice::SPLoader& sp = spmgr();
    EXPECT_FALSE(sp.isLoading);
    // An assertion, because the next lines dereference the pointer.
    ASSERT_NE(sp.op, nullptr);
    EXPECT_TRUE(sp.op->isDone());
    EXPECT_FALSE(sp.op->failed());
    EXPECT_EQ(sp.fieldsz, 4);
    EXPECT_TRUE(sp.allow_hints);
    EXPECT_FALSE(sp.is_continue);
    // The match's own state is asked as well, so the options must have reached the match and not
    // just the loader.
    const nlohmann::json state = run(R"({"state": true})")["state"];
    EXPECT_EQ(state["sz"], 4);
    EXPECT_EQ(state["allow_hints"], true);
}
