/*
 * Checks that a screen or prefab with a mistake fails as a whole, with an error that leads to the
 * spot, and leaves the world as it was. A table of broken screens is run over a good one that is
 * already loaded, once through the normal path and once through the background path. After each
 * attempt the tests compare the error text, the current screen and the names of all objects. Calls
 * to `loadNow` return the error directly, while the other loads give a handle that finishes as
 * frames run.
 */
#include "engine/async_load.h"
#include "screen_fixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::runFrames;

namespace screens_test {
namespace {

struct BadScreen {
    const char* what;
    std::string text;                   ///< the screen file
    std::vector<std::string> fragments; ///< each must be in the error
};

// A canvas with one child whose `Clicker` has a single binding, so errors should point to
// `Canvas/ok_btn` and `onClick[0]`. Brace depth matters here: the JSON library turns a list into
// an object only if each element is a pair starting with a string, and otherwise into an array.
json button(const json& binding) {
    return {
        {"name", "Canvas"},
        {"children",
         {{{"name", "ok_btn"}, {"components", {{{"type", "Clicker"}, {"onClick", {binding}}}}}}}}};
}

// Wraps the object list in the top-level form of a screen file and returns it as text, so that the
// table can also hold text that is not JSON at all.
std::string screen(const json& objects) {
    return json{{"objects", objects}}.dump();
}

// Each entry has one mistake, and its fragments are what a reader needs to find it: the file, the
// object's path from the root, and the component and field where there are any. Misspellings such
// as `Cmrg`, `Textt` and `chlidren` are the mistakes under test and must stay.
std::vector<BadScreen> badScreens() {
    const json cmgr = {{"name", "Cmgr"}, {"components", {{{"type", "Probe"}}}}};
    return {
        {"unknown target",
         screen({cmgr, button({{"target", "Cmrg"}, {"call", "poke"}})}),
         {"bad.json", "object 'Canvas/ok_btn'", "component Clicker", "field onClick[0]", "'Cmrg'",
          "not found"}},
        {"unknown operation",
         screen({cmgr, button({{"target", "Cmgr"}, {"call", "enter_btn"}})}),
         {"bad.json", "object 'Canvas/ok_btn'", "field onClick[0]", "no operation 'enter_btn'",
          "Probe.poke"}},
        {"unknown component type",
         screen({cmgr, {{"name", "hud"}, {"components", {{{"type", "Textt"}}}}}}),
         {"bad.json", "object 'hud'", "unknown component type 'Textt'"}},
        {"malformed JSON",
         "{\"objects\": [{\"name\": \"Cmgr\",}]}",
         {"bad.json", "malformed JSON"}},
        {"binding without a call",
         screen({cmgr, button({{"target", "Cmgr"}})}),
         {"bad.json", "object 'Canvas/ok_btn'", "field onClick[0]", "\"call\""}},
        {"missing prefab",
         screen(
             {{{"name", "Field"}, {"children", {{{"prefab", "Prefabs/nope"}, {"name", "c0_0"}}}}}}),
         {"bad.json", "object 'Field/c0_0'", "Prefabs/nope", "prefabs/nope.json"}},
        {"bad transform value",
         screen({{{"name", "Field"}, {"position", {1, 2}}}}),
         {"bad.json", "object 'Field'", "'position'"}},
        {"unknown object key",
         screen({{{"name", "Field"}, {"chlidren", json::array()}}}),
         {"bad.json", "object 'Field'", "unknown key 'chlidren'"}},
        {"object without a name",
         screen({{{"name", "Field"}, {"children", {{{"active", true}}}}}}),
         {"bad.json", "under 'Field'", "\"name\""}},
    };
}

class ScreenErrorsTest : public ScreenFixture {
protected:
    // The good screen has an object with a `Probe`, whose awake and destroy events end up in
    // `log`, and a plain one. Both must outlive the bad loads.
    ScreenErrorsTest() {
        writeScreen("good", json::array({{{"name", "Cmgr"}, {"components", {{{"type", "Probe"}}}}},
                                         {{"name", "keep_me"}}}));
    }
    // Names in the order the world lists its objects. Comparing two such lists shows added, lost
    // and reordered objects alike.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (GameObject* o : app.world().all()) {
            out.push_back(o->name());
        }
        return out;
    }
};

TEST_F(ScreenErrorsTest, BadScreenFailsWholeNamingFileAndObjectAndTheCurrentScreenStays) {
    ASSERT_EQ(app.screens().loadNow("Scenes/good"), std::nullopt);
    const auto before = names();
    app.log().takeCaptured();
    for (const auto& bad : badScreens()) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string(bad.what) + (background ? " (background)" : ""));
            // Rewritten before each load under the same name, so the loader has to read the file
            // again and not reuse an earlier result.
            write("screens/bad.json", bad.text);
            auto handle = background ? app.screens().loadAsync("Scenes/bad")
                                     : app.screens().load("Scenes/bad");
            // The handle is judged only after some frames, which lets the load run to its end.
            // Both ways of loading get the same number.
            runFrames(app, 4);
            ASSERT_TRUE(handle->isDone());
            ASSERT_TRUE(handle->failed());
            for (const auto& fragment : bad.fragments) {
                EXPECT_NE(handle->error().find(fragment), std::string::npos)
                    << "missing '" << fragment << "' in: " << handle->error();
            }
            EXPECT_TRUE(app.log().contains(handle->error()));
            app.log().takeCaptured();
            EXPECT_EQ(app.screens().current(), "Scenes/good");
            EXPECT_EQ(names(), before) << "nothing of the bad screen stays";
            EXPECT_NE(app.world().find("Cmgr"), nullptr);
        }
    }
    // Several bad screens contain a `Cmgr` of their own, and each is loaded twice. A count of 1
    // therefore means that none of those woke up, even where the mistake comes after them in the
    // file. No destroy entry means that the good screen was not torn down and rebuilt in between.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cmgr:awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cmgr:destroy"), 0);
}

TEST_F(ScreenErrorsTest, MissingScreenNamesTheScreenAndTheRoots) {
    const auto error = app.screens().loadNow("Scenes/nowhere");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Scenes/nowhere"), std::string::npos) << *error;
    // The error has the path that was searched as well as the name: `Scenes/nowhere` is looked up
    // as `screens/nowhere.json`.
    EXPECT_NE(error->find("screens/nowhere.json"), std::string::npos) << *error;
    EXPECT_NE(error->find(root().string()), std::string::npos) << *error;
    EXPECT_EQ(app.screens().current(), "");
}

TEST_F(ScreenErrorsTest, ABadPrefabInstantiationLeavesNothingBehind) {
    ASSERT_EQ(app.screens().loadNow("Scenes/good"), std::nullopt);
    const auto before = names();
    // The mistake sits in the child, below a root that is valid by itself, so undoing must cover
    // the whole tree. The binding names a target that exists neither in the prefab nor in the
    // loaded screen.
    write(
        "prefabs/broken.json",
        json{{"name", "die"},
             {"children",
              {{{"name", "face1"},
                {"components",
                 {{{"type", "Clicker"}, {"onClick", {{{"target", "nobody"}, {"call", "x"}}}}}}}}}}}
            .dump());
    // A prefab that fails gives null and a log line, not an exception.
    EXPECT_EQ(app.screens().instantiate("Prefabs/broken"), nullptr);
    EXPECT_TRUE(app.log().contains("broken.json: object 'die/face1', component Clicker"));
    EXPECT_EQ(app.screens().instantiate("Prefabs/absent"), nullptr);
    EXPECT_TRUE(app.log().contains("prefab 'Prefabs/absent' not found"));
    // A frame passes before the comparison, so anything that the failed attempts left to happen in
    // the next frame would show up as well.
    runFrames(app, 1);
    EXPECT_EQ(names(), before);
}

TEST_F(ScreenErrorsTest, APrefabThatContainsItselfIsAnError) {
    // The child refers to the file it stands in, so expanding it would go on forever. The expected
    // message speaks of nesting: the loader stops at a depth limit, which also ends longer cycles
    // through several prefabs.
    write("prefabs/loop.json",
          json{{"name", "loop"}, {"children", {{{"prefab", "Prefabs/loop"}}}}}.dump());
    writeScreen("loopy", json::array({{{"prefab", "Prefabs/loop"}}}));
    const auto error = app.screens().loadNow("Scenes/loopy");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("nest deeper"), std::string::npos) << *error;
}

} // namespace
} // namespace screens_test
