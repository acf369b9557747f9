// The consent answer decides whether the banner asks for personalised adverts ("npa").
#include "ads/banner_view.h"
#include "shell/about.h"
#include "shell_fixture.h"

using shell_testing::Game;

namespace {

void startAtMenu(Game& game) {
    game.run(R"({"load": "Scenes/menu"})");
    game.run(R"({"frames": 3})");
}

// Needs the menu on screen, since gdpr_btn is clicked there. The wait lets the consent screen
// appear before its button is pressed.
void answer(Game& game, const char* button) {
    game.run(R"({"click": "gdpr_btn"})");
    game.run(R"({"wait_for": "yes_btn", "timeout": 1})");
    game.run(std::string(R"({"click": ")") + button + R"("})");
}

// The two blocks share one data folder. The first game is destroyed at the end of its block, so
// the second has to read the answer from what was stored.
TEST(Consent, FirstStartIsNonPersonalisedUntilThePlayerSaysYes) {
    testing_support::TempDir dir;
    {
        Game game(dir.path());
        startAtMenu(game);
        EXPECT_EQ(game.app().prefs().getInt("app_first_run"), 1);
        // "1" asks for non-personalised adverts and is what holds before an answer; yes turns it
        // into "0".
        EXPECT_EQ(game.npa(), "1");
        EXPECT_TRUE(game.dump("gdpr_btn")["active"]);
        ASSERT_NE(game.settings()->bv, nullptr);
        EXPECT_FALSE(game.app().banner().visible) << "the banner stays hidden on the menu";

        answer(game, "yes_btn");
        EXPECT_EQ(game.npa(), "0");
        game.run(R"({"wait_for": "menucube", "timeout": 1})");
    }
    {
        Game game(dir.path()); // a later start keeps the answer
        startAtMenu(game);
        EXPECT_EQ(game.npa(), "0");
        game.run(R"({"click": "gdpr_btn"})");
        game.run(R"({"wait_for": "yes_btn", "timeout": 1})");
        game.app().world().find("about")->getComponent<lexidice::About>()->consent(false);
        EXPECT_EQ(game.npa(), "1");
        EXPECT_NE(game.app().world().find("no"), nullptr) << "\"no\" stays shown";
        // The fallback of -1 tells a stored refusal (0) from a key that was never written.
        EXPECT_EQ(game.app().prefs().getInt("personalized_ads", -1), 0);
    }
}

TEST(Consent, TheBannerShowsOnceLoadedWhereAScreenAsks) {
    testing_support::TempDir dir;
    Game game(dir.path());
    startAtMenu(game);
    game.run(R"({"frames": 2})"); // the request answers a frame after it is made
    lexidice::setBannerShown(game.app(), true);
    EXPECT_TRUE(game.app().banner().visible);
    lexidice::setBannerShown(game.app(), false);
    EXPECT_FALSE(game.app().banner().visible);
}

// The menu is not loaded first, so no settings object exists when the banner is asked for.
TEST(Consent, ShowingTheBannerWithoutSettingsIsLogged) {
    testing_support::TempDir dir;
    Game game(dir.path());
    lexidice::setBannerShown(game.app(), true);
    EXPECT_TRUE(game.app().log().contains("DREVAN ERROR no settings object"));
}

TEST(HelpPanels, ClosePanTogglesTheNamedPanelOnly) {
    testing_support::TempDir dir;
    Game game(dir.path());
    startAtMenu(game);
    game.run(R"({"load": "Scenes/help"})");
    game.run(R"({"frames": 2})");
    auto* about = game.app().world().find("about")->getComponent<lexidice::About>();
    ASSERT_NE(about, nullptr);
    // The panel is locked once and kept, so the later checks look at the same object whether it is
    // open or closed.
    auto dfpan = about->dfpan.lock();
    ASSERT_TRUE(dfpan);
    EXPECT_FALSE(dfpan->activeSelf()) << "panels start closed";
    about->closePan("DIFF PANEL");
    EXPECT_TRUE(dfpan->activeSelf());
    about->closePan("DIFF PANEL");
    EXPECT_FALSE(dfpan->activeSelf());
    // Names are compared with their case, so neither the lower-case spelling nor an empty name
    // touches the panel.
    about->closePan("diff panel");
    about->closePan("");
    EXPECT_FALSE(dfpan->activeSelf());
    // The same switching through the screen's own buttons; the path picks the close button that
    // belongs to svpan.
    game.run(R"({"click": "svpan_btn"})");
    EXPECT_TRUE(about->svpan.lock()->activeSelf());
    game.run(R"({"click": "svpan/close"})");
    EXPECT_FALSE(about->svpan.lock()->activeSelf());
}

} // namespace
