/*
 * Exercises the world's objects from creation to destruction, and the application parts around
 * them: frames, logging and saved preferences. A component that writes its hooks to a list shows
 * when awake, start and destroy happen. Lookups take effect at once when objects are hidden or
 * destroyed, while the tests run a frame before they expect the destroy hook. The last tests use
 * whole applications, each with its own temporary directory, so that no saved state leaks between
 * them.
 */
#include "engine/app.h"
#include "engine/game_object.h"
#include "test_app.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::runFrames;

namespace {

// Writes "name:hook" to a list owned by the test, and counts fixed steps instead of listing them.
// The name is read when the hook runs, so a renamed object logs its new name.
struct Lifecycle : ComponentOf<Lifecycle> {
    static constexpr const char* kTypeName = "Lifecycle";
    std::vector<std::string>* log = nullptr;
    int fixedSteps = 0;
    void awake() override { log->push_back(gameObject().name() + ":awake"); }
    void start() override { log->push_back(gameObject().name() + ":start"); }
    void fixedUpdate() override { ++fixedSteps; }
    void onDestroy() override { log->push_back(gameObject().name() + ":destroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    App app{testing_support::testOptions(dir.path())};
    std::vector<std::string> log;

    // Adds a tracked component whose list is set before it joins the object. The order matters:
    // awake can run inside addComponent and writes through that pointer.
    Lifecycle& track(GameObject& o) {
        auto c = std::make_unique<Lifecycle>();
        c->log = &log;
        return static_cast<Lifecycle&>(o.addComponent(std::move(c)));
    }
};

} // namespace

TEST_F(WorldTest, FindSkipsInactiveAndPrefersScreenObjects) {
    GameObject& a = app.world().create("timert");
    a.setActive(false);
    EXPECT_EQ(app.world().find("timert"), nullptr);
    EXPECT_EQ(app.world().findIncludingInactive("timert"), &a);
    GameObject& keep = app.world().create("settings");
    app.world().dontDestroyOnLoad(keep);
    GameObject& screenOne = app.world().create("settings");
    // The persistent object was created first and has the same name, yet the lookup returns the
    // one that belongs to the screen.
    EXPECT_EQ(app.world().find("settings"), &screenOne);
    GameObject& parent = app.world().create("svpanel");
    GameObject& child = app.world().create("load_bar", &parent.transform());
    EXPECT_EQ(app.world().find("svpanel/load_bar"), &child);
    parent.setActive(false);
    // The child's own flag was not touched; an inactive parent is enough to hide it from lookups.
    EXPECT_EQ(app.world().find("load_bar"), nullptr);
}

TEST_F(WorldTest, ScreenReplacementKeepsPersistentObjects) {
    GameObject& keep = app.world().create("settings");
    // The child is not marked itself. It survives because its parent does, which the path lookup
    // and the count of 2 below confirm.
    app.world().create("child", &keep.transform());
    app.world().dontDestroyOnLoad(keep);
    track(app.world().create("Cmgr"));
    app.world().destroyScreenObjects();
    EXPECT_EQ(app.world().find("Cmgr"), nullptr); // gone at once for lookups
    runFrames(app, 1);
    // The hook is checked after a frame has run, although the lookup above already fails before
    // it.
    EXPECT_EQ(log.back(), "Cmgr:destroy");
    EXPECT_NE(app.world().find("settings"), nullptr);
    EXPECT_NE(app.world().find("settings/child"), nullptr);
    EXPECT_EQ(app.world().all().size(), 2u);
}

TEST_F(WorldTest, LifecycleOrderAndFixedSteps) {
    auto& c = track(app.world().create("die"));
    // The object is active and no build is open, so awake has run by the time track returns. Start
    // waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"die:awake"}));
    runFrames(app, 1);
    EXPECT_EQ(log.back(), "die:start");
    runFrames(app, 59); // one second at 60 frames: 50 fixed steps of 0.02 s
    EXPECT_EQ(c.fixedSteps, 50);
}

TEST_F(WorldTest, AwakeWaitsForActivationAndForTheBuild) {
    GameObject& o = app.world().create("panel");
    o.setActive(false);
    track(o);
    // Adding a component to an inactive object does not wake it; the activation below does.
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:awake"}));
    app.world().beginBuild();
    track(app.world().create("a"));
    track(app.world().create("b"));
    // The one entry is still the panel's. Objects made between beginBuild and endBuild wake
    // together at the end, in the order of their creation, so they can refer to each other before
    // any hook runs.
    EXPECT_EQ(log.size(), 1u);
    app.world().endBuild();
    EXPECT_EQ(log, (std::vector<std::string>{"panel:awake", "a:awake", "b:awake"}));
}

TEST_F(WorldTest, DestroyTakesChildrenAndInstantiateCopiesTree) {
    GameObject& die = app.world().create("c0_0");
    die.transform().setLocalEulerAngles({0, -270, 90});
    for (int k = 0; k < 8; ++k) {
        app.world().create(std::to_string(k), &die.transform());
    }
    // Only the last child carries a component, so the copy shows whether components below the root
    // are copied too.
    track(die.transform().child(7).gameObject());
    GameObject& field = app.world().create("Field");
    GameObject& copy = app.world().instantiate(die, &field.transform());
    copy.setName("c0_1");
    EXPECT_EQ(copy.transform().childCount(), 8u);
    EXPECT_NE(copy.transform().child(7).gameObject().getComponent<Lifecycle>(), nullptr);
    // The local angles are copied as a rotation and reported in range, so -270 reads back as 90.
    EXPECT_NEAR(copy.transform().localEulerAngles().y, 90.0f, 1e-3f);
    app.world().destroy(die);
    runFrames(app, 1);
    EXPECT_EQ(app.world().find("c0_0"), nullptr);
    // Both trees had a child named "7"; with the original gone, the lookup finds the copy's.
    EXPECT_EQ(app.world().find("7"), &copy.transform().child(7).gameObject());
    // Destroying the root also ends its children, and each hook runs once. The copy is still alive
    // and adds no entry.
    EXPECT_EQ(std::count(log.begin(), log.end(), "7:destroy"), 1);
}

namespace {
struct Faulty : ComponentOf<Faulty> {
    static constexpr const char* kTypeName = "Faulty";
    void update() override { throw std::runtime_error("bad step"); }
};
} // namespace

TEST_F(WorldTest, ExceptionInAHookIsLoggedAndFrameGoesOn) {
    app.world().create("f").addComponent<Faulty>();
    auto& c = track(app.world().create("ok"));
    runFrames(app, 2);
    EXPECT_TRUE(app.log().contains("bad step"));
    // Two frames last about 0.033 s, longer than one fixed step of 0.02 s, so the healthy object
    // must have stepped despite the exceptions.
    EXPECT_GT(c.fixedSteps, 0);
}

TEST(Prefs, SurviveANewApp) {
    testing_support::TempDir dir;
    {
        App app(testing_support::testOptions(dir.path()));
        app.prefs().setFloat("ambvol", 0.25f);
        app.prefs().setInt("qlevel", 3);
        app.prefs().setString("lastname", "ANNA");
    } // saved when the application ends
    App again(testing_support::testOptions(dir.path()));
    EXPECT_FLOAT_EQ(again.prefs().getFloat("ambvol", 1.0f), 0.25f);
    EXPECT_EQ(again.prefs().getInt("qlevel", 5), 3);
    EXPECT_EQ(again.prefs().getString("lastname"), "ANNA");
    EXPECT_EQ(again.prefs().getInt("missing", 7), 7);
    // A key read with another type gives the default.
    EXPECT_EQ(again.prefs().getInt("ambvol", -1), -1);
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the application reads it.
TEST(Prefs, DamagedFileFallsBackToDefaults) {
    testing_support::TempDir dir;
    { std::ofstream(dir.path() / "prefs.json") << "{ not json"; }
    App app(testing_support::testOptions(dir.path()));
    EXPECT_EQ(app.prefs().getInt("qlevel", 5), 5);
    EXPECT_TRUE(app.log().contains("damaged"));
    // The unreadable file is kept under another name, so starting with defaults does not lose its
    // contents.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json.damaged"));
}

TEST(Apps, TwoAppsRunSideBySide) {
    testing_support::TempDir d1, d2;
    App a(testing_support::testOptions(d1.path()));
    App b(testing_support::testOptions(d2.path()));
    a.world().create("host");
    runFrames(a, 3);
    runFrames(b, 1);
    EXPECT_EQ(a.world().find("host") != nullptr, true);
    EXPECT_EQ(b.world().find("host"), nullptr);
    // Each application counts its own frames: three for the first and one for the second, with
    // objects in one world unknown to the other.
    EXPECT_EQ(a.clock().frameCount(), 3u);
    EXPECT_EQ(b.clock().frameCount(), 1u);
}
