// The shipped menu screen is well formed and its privacy button reaches the menu die.
// The UI and game types are stood in for, so that this checks the file, not the widgets.
#include "screen_fixture.h"

using namespace engine;

namespace screens_test {
namespace {

struct StandIn : ComponentOf<StandIn> {
    static constexpr const char* kTypeName = "StandIn";
    StandIn() {
        expose("show_privacy", [](Component&, const nlohmann::json&) {});
    }
    StandIn(const StandIn&) = default;
    Event onClick;
    void load(const nlohmann::json& fields, LoadContext& context) override {
        if (auto it = fields.find("onClick"); it != fields.end()) {
            context.bind(onClick, *it);
        }
    }
};

/// A component whose fields do not matter here (the arrangement for tall windows).
struct Unchecked : ComponentOf<Unchecked> {
    static constexpr const char* kTypeName = "Unchecked";
    void load(const nlohmann::json& /*fields*/, LoadContext& /*context*/) override {}
};

TEST_F(ScreenFixture, ShippedMenuLoadsAndItsButtonIsBound) {
    app.registry().add("TallLayout", [] { return std::make_unique<Unchecked>(); });
    for (const char* type :
         {"Canvas", "RectTransform", "Text", "Button", "Image", "Menurot", "Textshaker"}) {
        app.registry().add(type, [] { return std::make_unique<StandIn>(); });
    }
    ASSERT_EQ(app.screens().loadNow("Scenes/menu"), std::nullopt);
    GameObject* button = app.world().find("Canvas/gdpr_btn");
    ASSERT_NE(button, nullptr);
    const auto& bindings = button->getComponents<StandIn>().back()->onClick.bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].component, app.world().find("menucube")->getComponent<StandIn>());
}

} // namespace
} // namespace screens_test
