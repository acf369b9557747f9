// The selection lights as the player sees them: three dice of a row tapped through the
// headless driver's commands on the test field, drawn in a real (hidden) window.
#include "../cube_fixture.h"
#include "game_setup.h"
#include "headless_driver.h"
#include "render/window_backend.h"

#include <filesystem>

namespace cube_test {
namespace {

TEST_F(CubeScreen, WindowShowsTheSelectionLights) {
    render::WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = render::WindowBackend::open(app, options, &error);
    if (!window) {
        GTEST_SKIP() << "no display: " << error;
    }
    // The game's hooks with the window's screenshot, as a windowed script run has them.
    lexidice::DriverHooks hooks = lexidice::driverHooks();
    hooks.screenshot = [&](engine::App&, const std::string& file) {
        return window->screenshot(file);
    };
    lexidice::HeadlessDriver driver(app, hooks);
    for (const char* command :
         {R"({"tap": "c2_0"})", R"({"tap": "c2_1"})", R"({"tap": "c2_2"})", R"({"frames": 5})"}) {
        ASSERT_TRUE(driver.execute(command).value("ok", false)) << command;
    }
    EXPECT_EQ(cmgr->word, "WOR");
    const std::string file = std::string(LEXIDICE_CUBE_OUTPUT) + "/selection.png";
    const auto shot = driver.execute(R"({"screenshot": ")" + file + R"("})");
    ASSERT_TRUE(shot.value("ok", false)) << shot.dump();
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
} // namespace cube_test
