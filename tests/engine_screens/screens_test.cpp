/*
 * Writes small JSON screens into the fixture's temporary asset folder, loads them through
 * app.screens() and checks the world, the clock and the shared log afterwards. loadNow has changed
 * the screen by the time it returns, with an empty optional for success, while load and loadAsync
 * hand back a handle and need frames to run. Probe components write to the log when they awake,
 * are poked or are destroyed, so a test can tell what ran, in which order and how often. The log
 * spans the whole test, so entries of an earlier screen are still in it after a change.
 */
#include "engine/async_load.h"
#include "engine/prefab.h"
#include "engine/scene/light.h"
#include "screen_fixture.h"

#include <algorithm>
#include <fmt/format.h>

using namespace engine;
using nlohmann::json;
using testing_support::runFrames;

namespace screens_test {
namespace {

// The triple braces matter: they make "components" an array holding one object. With one pair
// fewer, nlohmann::json would build a plain object there.
json probe(const std::string& name, json children = json::array()) {
    return {{"name", name}, {"components", {{{"type", "Probe"}}}}, {"children", children}};
}

class ScreensTest : public ScreenFixture {
protected:
    // The files go to screens/one.json and screens/two.json, while the tests ask for "Scenes/one"
    // and "Scenes/two"; current() reports the name as it was asked for.
    ScreensTest() {
        writeScreen("one", json::array({probe("Cmgr", {probe("timert")}), probe("hud")}));
        writeScreen("two", json::array({probe("Canvas", {probe("title")})}));
    }
};

TEST_F(ScreensTest, ReplacementKeepsPersistentObjectsAndDestroysTheRest) {
    GameObject& settings = app.world().create("settings");
    app.world().create("channel", &settings.transform());
    // Marked on the root alone; its child "channel" has to survive along with it.
    app.world().dontDestroyOnLoad(settings);
    ASSERT_EQ(app.screens().loadNow("Scenes/one"), std::nullopt);
    EXPECT_EQ(app.screens().current(), "Scenes/one");
    runFrames(app, 30);
    // Proves that the level clock has moved on, so that the small value after the change can only
    // come from a reset.
    EXPECT_GT(app.clock().timeSinceLevelLoad(), 0.4);

    auto handle = app.screens().load("Scenes/two");
    EXPECT_FALSE(handle->isDone());
    EXPECT_NE(find("Cmgr"), nullptr) << "the change waits for the frame's safe point";
    runFrames(app, 1);

    EXPECT_TRUE(handle->isDone());
    EXPECT_FALSE(handle->failed());
    EXPECT_EQ(handle->progress(), 1.0f);
    EXPECT_EQ(app.screens().current(), "Scenes/two");
    EXPECT_EQ(find("Cmgr"), nullptr);
    EXPECT_EQ(find("timert"), nullptr);
    EXPECT_EQ(find("hud"), nullptr);
    EXPECT_NE(app.world().find("Canvas/title"), nullptr);
    EXPECT_EQ(app.world().find("settings/channel"), &settings.transform().child(0).gameObject());
    EXPECT_TRUE(logged("Cmgr:destroy"));
    EXPECT_TRUE(logged("timert:destroy"));
    EXPECT_LT(app.clock().timeSinceLevelLoad(), 0.02);
    // Survivors keep their place ahead of the new screen's roots, and nothing of the old screen is
    // left between them.
    std::vector<std::string> roots;
    for (GameObject* r : app.world().roots()) {
        roots.push_back(r->name());
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"settings", "Canvas"}));
}

// The click travels from Clicker::update through onClick to the "load" operation of the ScreenLink
// on "links", all inside the single frame run below. The change must come after that frame's
// lateUpdate and yet before runFrames returns.
TEST_F(ScreensTest, LoadFromAButtonHandlerWaitsUntilTheFrameIsOver) {
    // "Cmgr" traces its lateUpdate: it must still run in the frame of the click.
    writeScreen(
        "clicky",
        json::array(
            {probe("Cmgr"),
             {{"name", "links"}, {"components", {{{"type", "ScreenLink"}}}}},
             {{"name", "start_btn"},
              {"components",
               {{{"type", "Clicker"},
                 {"clickOnUpdate", true},
                 {"onClick",
                  {{{"target", "links"}, {"call", "load"}, {"args", {"Scenes/two"}}}}}}}}}}));
    ASSERT_EQ(app.screens().loadNow("Scenes/clicky"), std::nullopt);
    // Set by hand because Probe::load does not read this flag from the file. It is in time, as the
    // click waits for the first update.
    app.world().find("Cmgr")->getComponent<Probe>()->traceLate = true;
    runFrames(app, 1);
    EXPECT_TRUE(logged("Cmgr:late"));
    EXPECT_EQ(app.screens().current(), "Scenes/two");
    EXPECT_EQ(find("Cmgr"), nullptr);
    EXPECT_NE(find("Canvas"), nullptr);
}

TEST_F(ScreensTest, BackgroundLoadRisesToOneAndKeepsTheOldScreenUntilActivation) {
    ASSERT_EQ(app.screens().loadNow("Scenes/one"), std::nullopt);
    json many = json::array();
    for (int i = 0; i < 6; ++i) {
        many.push_back(probe(fmt::format("d{}", i)));
    }
    writeScreen("big", many);
    // One object per frame spreads the six objects over several frames; otherwise the progress
    // might jump to its end at once and the rise could not be seen.
    app.screens().setObjectsPerFrame(1);
    auto handle = app.screens().loadAsync("Scenes/big");
    handle->setAllowActivation(false);

    std::vector<float> seen;
    // Twelve frames are more than six objects need at one per frame, so the last rounds check that
    // a finished screen keeps waiting while activation is held back.
    for (int frame = 0; frame < 12; ++frame) {
        runFrames(app, 1);
        seen.push_back(handle->progress());
        EXPECT_FALSE(handle->isDone());
        EXPECT_NE(app.world().find("Cmgr"), nullptr) << "frame " << frame;
        EXPECT_EQ(find("d0"), nullptr) << "a half-built screen is not in the world";
        EXPECT_FALSE(logged("d0:awake"));
    }
    // is_sorted accepts equal neighbours, which the waiting frames produce; the next check makes
    // sure that the value rose at all.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen[3], seen[0]);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f) << "built, waiting for activation";

    handle->setAllowActivation(true);
    runFrames(app, 1);
    EXPECT_TRUE(handle->isDone());
    EXPECT_FALSE(handle->failed());
    EXPECT_EQ(handle->progress(), 1.0f);
    EXPECT_EQ(app.screens().current(), "Scenes/big");
    EXPECT_EQ(find("Cmgr"), nullptr);
    for (int i = 0; i < 6; ++i) {
        const std::string name = fmt::format("d{}", i);
        EXPECT_NE(app.world().find(name), nullptr);
        // Exactly one awake each: building in the background must not run it early, and activation
        // must not run it twice.
        EXPECT_EQ(std::count(log.begin(), log.end(), name + ":awake"), 1);
    }
}

TEST_F(ScreensTest, AwakeRunsOnceEveryObjectExistsAndReferencesAreSet) {
    // "first" refers to "last", which is built after it.
    json first = probe("first");
    // Probe::load passes this path to objectRef, whose callback stores the pointer in peer. It
    // cannot be resolved while "first" is being read, since "last" does not exist yet.
    first["components"][0]["peer"] = "holder/last";
    writeScreen("refs", json::array({first, {{"name", "holder"}, {"children", {probe("last")}}}}));
    ASSERT_EQ(app.screens().loadNow("Scenes/refs"), std::nullopt);
    auto* p = app.world().find("first")->getComponent<Probe>();
    EXPECT_EQ(p->peer, app.world().find("last"));
    // "holder" carries no Probe and leaves no entry; the other two awake in file order.
    EXPECT_EQ(log, (std::vector<std::string>{"first:awake", "last:awake"}));
}

TEST_F(ScreensTest, InactiveObjectsAndValuesComeFromTheFile) {
    writeScreen("vals", json::array({{{"name", "panel"},
                                      {"active", false},
                                      {"layer", 5},
                                      {"tag", "ui"},
                                      {"position", {1, 2, 3}},
                                      {"euler", {0, 90, 0}},
                                      {"scale", {2, 2, 2}},
                                      {"children", {probe("inner")}}}}));
    ASSERT_EQ(app.screens().loadNow("Scenes/vals"), std::nullopt);
    GameObject* panel = find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->layer(), 5);
    EXPECT_EQ(panel->tag(), "ui");
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(2));
    // "inner" is not inactive itself; its parent "panel" holds it back. setActive(true) then runs
    // the awake at once, without a frame in between.
    EXPECT_FALSE(logged("inner:awake")) << "awake waits until the object is active";
    panel->setActive(true);
    EXPECT_TRUE(logged("inner:awake"));
}

// The prefab brings its own name and position. The entry in the screen file overrides both, giving
// "c0_0" at (1, 2, 3), while the label, which it does not mention, still comes from the prefab.
TEST_F(ScreensTest, PrefabIsCopiedIntoTheScreenAndInstantiatedByName) {
    write("prefabs/die.json", json{{"name", "die"},
                                   {"position", {9, 9, 9}},
                                   {"components", {{{"type", "Probe"}, {"label", "die"}}}},
                                   {"children", {probe("body"), probe("face1"), probe("face2")}}}
                                  .dump());
    writeScreen(
        "field",
        json::array(
            {{{"name", "Field"},
              {"children",
               {{{"prefab", "Prefabs/die"}, {"name", "c0_0"}, {"position", {1, 2, 3}}}}}}}));
    ASSERT_EQ(app.screens().loadNow("Scenes/field"), std::nullopt);
    GameObject* die = app.world().find("Field/c0_0");
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->transform().localPosition(), glm::vec3(1, 2, 3));
    ASSERT_EQ(die->transform().childCount(), 3u);
    EXPECT_EQ(die->transform().child(2).gameObject().name(), "face2");
    EXPECT_EQ(die->getComponent<Probe>()->label, "die");

    GameObject& field = *app.world().find("Field");
    // Nothing is overridden here, so the copy keeps the name "die" and the position (9, 9, 9) of
    // the prefab file.
    GameObject* copy = app.screens().instantiate("Prefabs/die", &field.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "die");
    EXPECT_EQ(copy->transform().parent(), &field.transform());
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(9, 9, 9));
    EXPECT_EQ(copy->transform().childCount(), 3u);
    // One awake from the copy in the screen file and one from the copy made by instantiate.
    EXPECT_EQ(std::count(log.begin(), log.end(), "face1:awake"), 2);
    EXPECT_EQ(field.transform().childCount(), 2u);

    // The copies go with their screen.
    ASSERT_EQ(app.screens().loadNow("Scenes/two"), std::nullopt);
    runFrames(app, 1);
    // "die" names the instantiated copy alone, whereas "face1" occurs in both copies, so the two
    // checks together cover both.
    EXPECT_EQ(find("die"), nullptr);
    EXPECT_EQ(find("face1"), nullptr);
}

TEST_F(ScreensTest, BindingsReachScreenObjectsPathsAndPersistentObjects) {
    GameObject& settings = app.world().create("settings");
    // Made through the registry because the fixture's factory sets the log pointer; a Probe
    // without it would dereference null in awake.
    settings.addComponent(app.registry().make("Probe"));
    app.world().dontDestroyOnLoad(settings);
    // Three bindings with different arguments: a list of its own, none at all, and an explicit
    // empty list, which must not be treated like a missing one.
    json click = {{"name", "ok_btn"},
                  {"components",
                   {{{"type", "Clicker"},
                     {"onClick",
                      {{{"target", "Cmgr"}, {"call", "poke"}, {"args", {1, "x"}}},
                       {{"target", "panel/hidden"}, {"call", "poke"}},
                       {{"target", "settings"}, {"call", "poke"}, {"args", json::array()}}}}}}}};
    json panel = {{"name", "panel"}, {"active", false}, {"children", {probe("hidden")}}};
    writeScreen("bound", json::array({click, probe("Cmgr"), panel}));
    ASSERT_EQ(app.screens().loadNow("Scenes/bound"), std::nullopt);

    // The event's value [7] reaches just the binding without "args". That target also sits under
    // an inactive panel, so calls must get through to objects that have not been activated.
    app.world().find("ok_btn")->getComponent<Clicker>()->onClick.invoke(json::array({7}));
    EXPECT_TRUE(logged("Cmgr:poke[1,\"x\"]"));
    EXPECT_TRUE(logged("hidden:poke[7]")) << "without args the event's own value is passed";
    EXPECT_TRUE(logged("settings:poke[]"));
}

TEST_F(ScreensTest, ALaterRequestReplacesAPendingOne) {
    ASSERT_EQ(app.screens().loadNow("Scenes/one"), std::nullopt);
    auto first = app.screens().loadAsync("Scenes/two");
    auto second = app.screens().load("Scenes/one");
    // The replaced handle is finished as failed right away, before a frame runs, so code waiting
    // on it does not hang.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(first->failed());
    runFrames(app, 3);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(app.screens().current(), "Scenes/one");
    EXPECT_EQ(find("Canvas"), nullptr);
}

TEST_F(ScreensTest, AnAppMayEndWhileAScreenIsStillLoading) {
    app.screens().setObjectsPerFrame(1);
    app.screens().loadAsync("Scenes/one");
    // "one" holds three objects, Cmgr, timert and hud, so two frames at one object each leave the
    // load unfinished.
    runFrames(app, 2);
    EXPECT_TRUE(app.screens().loading());
    // The fixture's App goes now, with the half-built screen (sanitizers watch).
}

TEST_F(ScreensTest, ChangeListenersHearEveryChange) {
    std::vector<std::string> heard;
    const int id =
        app.screens().addChangeListener([&](const std::string& s) { heard.push_back(s); });
    ASSERT_EQ(app.screens().loadNow("Scenes/one"), std::nullopt);
    // This change happens within the next frame, so that frame must run before the listener is
    // removed.
    app.screens().load("Scenes/two");
    runFrames(app, 1);
    app.screens().removeChangeListener(id);
    ASSERT_EQ(app.screens().loadNow("Scenes/one"), std::nullopt);
    // The last loadNow is missing here because the listener was already gone by then.
    EXPECT_EQ(heard, (std::vector<std::string>{"Scenes/one", "Scenes/two"}));
}

// "component" names the class and leaves "type" free for the light's own field. In the second
// entry "type" names the class as usual, so that light keeps its default, Point.
TEST_F(ScreensTest, AComponentWithATypeFieldOfItsOwnIsNamedByComponent) {
    writeScreen("sun", json::array({{{"name", "sun"},
                                     {"components",
                                      {{{"component", "Light"}, {"type", "directional"}},
                                       {{"type", "Light"}}}}}}));
    ASSERT_EQ(app.screens().loadNow("Scenes/sun"), std::nullopt);
    const auto lights = find("sun")->getComponents<engine::Light>();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]->type, engine::LightType::Directional);
    EXPECT_EQ(lights[1]->type, engine::LightType::Point);
}

} // namespace
} // namespace screens_test
