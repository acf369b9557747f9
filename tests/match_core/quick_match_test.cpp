// The command-line quick match and the settings object it makes.
#include "engine/game_object.h"
#include "engine/scene/audio_source.h"
#include "game_app.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"
#include "setup/quick_match.h"
#include "setup/sp_loader.h"

#include <gtest/gtest.h>

using namespace lexidice;

TEST(QuickMatch, ReadsEverySetting) {
    SPLoader l;
    // Parsing fills a plain SPLoader without any app. The name is given in lower case and must
    // come out in capitals.
    parseQuickMatch(
        "size=5,density=0.15,hints=on,diagonals=on,errors=3,minutes=2,name=anna,seed=42", l);
    EXPECT_EQ(l.fieldsz, 5);
    EXPECT_FLOAT_EQ(l.density, 0.15f);
    EXPECT_TRUE(l.allow_hints);
    EXPECT_TRUE(l.allow_slash);
    EXPECT_EQ(l.e_lim_val, 3);
    EXPECT_FLOAT_EQ(l.t_lim_val, 2.0f);
    EXPECT_EQ(l.pname, "ANNA");
    EXPECT_EQ(l.seed, 42u);
    SPLoader d;
    // A zero for errors or minutes is stored as -1, while settings left out keep their defaults.
    // The seed is optional, so a missing seed stays distinct from a seed of 0.
    parseQuickMatch("size=4,errors=0,minutes=0", d);
    EXPECT_EQ(d.e_lim_val, -1);
    EXPECT_FLOAT_EQ(d.t_lim_val, -1.0f);
    EXPECT_EQ(d.pname, "Player 1");
    EXPECT_FALSE(d.seed.has_value());
}

TEST(QuickMatch, RefusesBadStringsAndLeavesTheWorldAlone) {
    testing_support::GameApp m;
    // The sizes sit just outside the accepted range, as 3 is accepted elsewhere. "nan" and "1e30"
    // do parse as numbers, so they need a range check that also catches NaN, for which ordered
    // comparisons are false.
    for (const char* bad :
         {"size=2", "size=13", "size=five", "density=0", "density=1.5", "hints=maybe",
          "name=", "colour=red", "size", "minutes=nan", "minutes=1e30"}) {
        EXPECT_THROW(prepareQuickMatch(m.app(), bad), QuickMatchError) << bad;
    }
    // Refusal must come before either object is created, or a bad string would leave a
    // half-prepared world behind.
    EXPECT_EQ(m.app().world().findIncludingInactive("spmgr"), nullptr);
    EXPECT_EQ(m.app().world().findIncludingInactive("settings"), nullptr);
}

TEST(QuickMatch, MakesSettingsOnceAndAFreshSetupObject) {
    testing_support::GameApp m;
    EXPECT_EQ(prepareQuickMatch(m.app(), "size=3"), "Scenes/wcube");
    engine::GameObject* settings = m.app().world().findIncludingInactive("settings");
    ASSERT_NE(settings, nullptr);
    prepareQuickMatch(m.app(), "size=6");
    testing_support::runFrames(m.app(), 2);
    // Comparing pointers shows that the second call kept the same settings object, while the size
    // of 6 below shows that the setup data is new.
    EXPECT_EQ(m.app().world().findIncludingInactive("settings"), settings);
    auto* sp = m.app().world().findIncludingInactive("spmgr")->getComponent<SPLoader>();
    EXPECT_EQ(sp->fieldsz, 6);
    Settings* st = settings->getComponent<Settings>();
    ASSERT_NE(st, nullptr);
    ASSERT_NE(settings->getComponent<AndroidCaller>(), nullptr);
    EXPECT_FLOAT_EQ(st->as_amb->volume(), 0.25f);
    EXPECT_FLOAT_EQ(st->as_fx->volume(), 0.5f);
    EXPECT_EQ(st->as_amb->clip(), "Audio/menuc");
    EXPECT_TRUE(st->as_amb->loop());
}

TEST(SettingsSingleton, ASecondInstanceGoesWithItsObject) {
    testing_support::GameApp m;
    prepareQuickMatch(m.app(), "size=3");
    engine::GameObject& second = m.app().world().create("another");
    second.addComponent<Settings>();
    testing_support::runFrames(m.app(), 1);
    // The extra object is gone after one frame, so the reference to it must not be used from here
    // on; the lookup goes by name instead.
    EXPECT_EQ(m.app().world().findIncludingInactive("another"), nullptr);
    EXPECT_EQ(&Settings::instance(m.app()),
              m.app().world().findIncludingInactive("settings")->getComponent<Settings>());
}

TEST(SettingsAudio, EffectsNeverStopTheAmbientChannel) {
    testing_support::GameApp m;
    prepareQuickMatch(m.app(), "size=3");
    Settings& st = Settings::instance(m.app());
    // The first argument picks the channel, true for ambient and false for effects. The last is
    // true in both calls, yet the effects channel must not loop.
    st.setAudioFromRes(true, "03_endg", true);
    st.setAudioFromRes(false, "01_guess", true);
    EXPECT_EQ(st.as_amb->clip(), "Audio/03_endg");
    EXPECT_TRUE(st.as_amb->isPlaying());
    EXPECT_EQ(st.as_fx->clip(), "Audio/01_guess");
    EXPECT_FALSE(st.as_fx->loop());
}
