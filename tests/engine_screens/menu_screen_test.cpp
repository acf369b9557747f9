// The shipped menu screen is well formed and its button reaches the screen link.
// The UI types are stood in for, so that this checks the file, not the widgets.
#include "engine/screen_link.h"
#include "screen_fixture.h"

using namespace engine;

namespace screens_test {
namespace {

struct StandIn : ComponentOf<StandIn> {
    static constexpr const char* kTypeName = "StandIn";
    Event onClick;
    void load(const nlohmann::json& fields, LoadContext& context) override {
        if (auto it = fields.find("onClick"); it != fields.end()) {
            context.bind(onClick, *it);
        }
    }
};

TEST_F(ScreenFixture, ShippedMenuLoadsAndItsButtonIsBound) {
    for (const char* type : {"Canvas", "RectTransform", "Text", "Button"}) {
        app.registry().add(type, [] { return std::make_unique<StandIn>(); });
    }
    ASSERT_EQ(app.screens().loadNow("Scenes/menu"), std::nullopt);
    GameObject* button = app.world().find("Canvas/start_btn");
    ASSERT_NE(button, nullptr);
    const auto& bindings = button->getComponents<StandIn>().back()->onClick.bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].component, app.world().find("links")->getComponent<ScreenLink>());
}

} // namespace
} // namespace screens_test
