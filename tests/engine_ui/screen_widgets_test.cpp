// UI widgets read from a screen file: their fields, their bindings, and a
// misspelt field failing the load.
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

#include <fstream>
#include <vector>

using namespace engine;
using nlohmann::json;

namespace ui_test {
namespace {

// Records the arguments of each hit call in order of arrival. The slider and the event trigger
// both aim at the same probe, so one list shows their values and their order together.
struct Probe : ComponentOf<Probe> {
    static constexpr const char* kTypeName = "Probe";
    std::vector<json> calls;
    Probe() {
        expose("hit", [](Component& self, const json& args) {
            static_cast<Probe&>(self).calls.push_back(args);
        });
    }
};

class ScreenWidgets : public UiFixture {
protected:
    // The screens name Probe by its type string, so it is registered before any load. The folder
    // is made first because an output stream does not create missing directories.
    void SetUp() override {
        app.registry().add<Probe>();
        std::filesystem::create_directories(dir.path() / "assets/screens");
        app.resources().addRootFirst(dir.path() / "assets");
    }

    // Puts the widget under a canvas object named ui, next to Cmgr with its probe, so a widget
    // called fsl is found at ui/fsl. Returns nothing on success, otherwise the error text.
    std::optional<std::string> load(const json& widget) {
        const json screen = {{"objects",
                              {{{"name", "ui"},
                                {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                                {"children", {widget}}},
                               {{"name", "Cmgr"}, {"components", {{{"type", "Probe"}}}}}}}};
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the load reads it.
        std::ofstream(dir.path() / "assets/screens/t.json") << screen.dump();
        return app.screens().loadNow("Scenes/t");
    }
};

TEST_F(ScreenWidgets, BindingsFireWithTheirOwnOrTheControlsValue) {
    const json slider = {
        {"name", "fsl"},
        {"components",
         {{{"type", "RectTransform"}, {"sizeDelta", {200, 20}}},
          {{"type", "Image"}, {"color", {1, 1, 1}}},
          {{"type", "Slider"},
           {"minValue", 0},
           {"maxValue", 1},
           {"value", 0.5},
           {"onValueChanged", {{"target", "Cmgr"}, {"call", "hit"}}}},
          {{"type", "EventTrigger"},
           {"triggers",
            {{{"eventID", "PointerUp"},
              {"callback", {{"target", "Cmgr"}, {"call", "hit"}, {"args", {"up"}}}}}}}}}}};
    ASSERT_EQ(load(slider), std::nullopt);
    GameObject* o = app.world().find("ui/fsl");
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->getComponent<Slider>()->value(), 0.5f);
    // Setting the value from code fires the binding as a drag would, which gives the first
    // recorded call.
    EXPECT_EQ(app.ui().setSlider(*o, 0.25), "");
    // The slider is 200 wide about the centre, so 50 to the right is 150 / 200 = 0.75.
    press(centre({50, 0})); // three quarters along
    release(centre({50, 0}));
    const auto& calls = app.world().find("Cmgr")->getComponent<Probe>()->calls;
    // The slider's binding has no args and passes on the new value; the trigger's binding sends
    // its own. The starting 0.5 is not in the list, so loading a value fires nothing, and the
    // release adds only "up".
    EXPECT_EQ(calls,
              (std::vector<json>{json::array({0.25}), json::array({0.75}), json::array({"up"})}));
}

TEST_F(ScreenWidgets, MisspeltFieldFailsTheLoad) {
    const json text = {{"name", "score"},
                       {"components",
                        {{{"type", "RectTransform"}},
                         {{"type", "Text"}, {"text", "SCORE"}, {"colour", {1, 1, 1}}}}}};
    const auto error = load(text);
    ASSERT_TRUE(error.has_value());
    // The message has to name both the field and the path of the object, so that the mistake can
    // be found in a large screen.
    EXPECT_NE(error->find("unknown field 'colour'"), std::string::npos) << *error;
    EXPECT_NE(error->find("ui/score"), std::string::npos) << *error;
}

} // namespace
} // namespace ui_test
