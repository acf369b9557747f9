// The selection lights as the player sees them: three dice of a row tapped through the
// headless driver's commands on the test field, drawn in a real (hidden) window; and the
// focus moved and the trace made and cleared by a game controller's events through the window.
#include "../cube_fixture.h"
#include "game_setup.h"
#include "headless_driver.h"
#include "match/field_framing.h"
#include "render/window_backend.h"

#include <SDL.h>
#include <filesystem>
#include <fmt/format.h>

namespace cube_test {
namespace {

class CubeWindow : public CubeScreen {
protected:
    std::unique_ptr<render::WindowBackend> window;
    std::unique_ptr<lexidice::HeadlessDriver> driver;

    void SetUp() override {
        CubeScreen::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        render::WindowOptions options;
        options.hidden = true;
        std::string error;
        window = render::WindowBackend::open(app, options, &error);
        if (!window) {
            GTEST_SKIP() << "no display: " << error;
        }
        // The game's hooks with the window's screenshot, as a windowed script run has them.
        lexidice::DriverHooks hooks = lexidice::driverHooks();
        hooks.screenshot = [this](engine::App&, const std::string& file) {
            return window->screenshot(file);
        };
        driver = std::make_unique<lexidice::HeadlessDriver>(app, hooks);
    }

    void run(const std::string& command) {
        ASSERT_TRUE(driver->execute(command).value("ok", false)) << command;
    }

    /// The mean colour (0..1 a channel) of most of die (x, y)'s front in the last frame, so
    /// that the face's edges beside its neighbours count.
    glm::vec3 look(int x, int y) {
        const glm::ivec2 size = window->renderer().frameSize();
        const std::vector<std::uint8_t> px = window->renderer().readPixels(0, 0, size.x, size.y);
        const float s = app.world().find("Field")->transform().localScale().x;
        const glm::vec3 front = die(x, y).transform().position() + glm::vec3(0, 0, -1.2f * s);
        const glm::vec2 lo = screenPoint(front - glm::vec3(0.9f * s, 0.9f * s, 0));
        const glm::vec2 hi = screenPoint(front + glm::vec3(0.9f * s, 0.9f * s, 0));
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int py = static_cast<int>(lo.y); py < static_cast<int>(hi.y); ++py) {
            for (int qx = static_cast<int>(lo.x); qx < static_cast<int>(hi.x); ++qx) {
                const std::size_t i = 3 * (static_cast<std::size_t>(py) * size.x + qx);
                sum += glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
                ++n;
            }
        }
        return n > 0 ? sum / static_cast<float>(n) : sum;
    }
};

TEST_F(CubeWindow, ShowsTheSelectionLights) {
    for (const char* command :
         {R"({"tap": "c2_0"})", R"({"tap": "c2_1"})", R"({"tap": "c2_2"})", R"({"frames": 5})"}) {
        run(command);
    }
    EXPECT_EQ(cmgr->word, "WOR");
    const std::string file = std::string(LEXIDICE_CUBE_OUTPUT) + "/selection.png";
    const auto shot = driver->execute(R"({"screenshot": ")" + file + R"("})");
    ASSERT_TRUE(shot.value("ok", false)) << shot.dump();
    EXPECT_TRUE(std::filesystem::exists(file));
}

// A traced die's light shows on that die alone, in its colour: the dice beside the trace look
// as they did before it, at home and at both ends of the zoom.
TEST_F(CubeWindow, TracedDiceStandOutFromTheirNeighboursAtEveryZoom) {
    engine::Transform& field = app.world().find("Field")->transform();
    for (int level : {0, lexidice::kZoomInSteps, -lexidice::kZoomOutSteps}) {
        SCOPED_TRACE(fmt::format("zoom level {}", level));
        field.setLocalScale(glm::vec3(lexidice::zoomScaleOf(level)));
        const float range = lexidice::zoomLightRangeOf(level, 4.0f);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                light(x, y).range = range;
            }
        }
        mcr->setLightRangeAdj(range);
        mcr->wDeselect();
        run(R"({"frames": 3})");
        glm::vec3 before[4][4];
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                before[y][x] = look(x, y);
            }
        }
        for (const char* command : {R"({"tap": "c2_0"})", R"({"tap": "c2_1"})",
                                    R"({"tap": "c2_2"})", R"({"frames": 3})"}) {
            run(command);
        }
        ASSERT_EQ(cmgr->word, "WOR");
        window->screenshot(std::string(LEXIDICE_CUBE_OUTPUT) +
                           fmt::format("/trace_zoom{}.png", level));
        float weakestTraced = 10.0f;
        for (int x = 0; x < 3; ++x) {
            weakestTraced = std::min(weakestTraced, glm::length(look(x, 2) - before[2][x]));
        }
        EXPECT_GT(weakestTraced, 0.2f) << "a traced die changes its look";
        for (int y : {1, 3}) {
            for (int x = 0; x < 4; ++x) {
                const float change = glm::length(look(x, y) - before[y][x]);
                EXPECT_LT(change, 0.15f * weakestTraced)
                    << "neighbour c" << y << "_" << x << " changed by " << change << " against "
                    << weakestTraced;
            }
        }
    }
}

// SDL's controller events as a plugged-in controller sends them, pumped by the window's frame.
TEST_F(CubeWindow, AControllersButtonsMoveTheFocusTraceAndClearWithB) {
    cmgr->loaded = true;
    cmgr->isPlay = true;
    auto press = [this](Uint8 button) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.cbutton.which = 3;
            e.cbutton.button = button;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        window->stepFrame(1.0 / 60.0);
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(mcr->focus, (lexidice::Cell{1, 1}));
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP); // wraps to the bottom row
    EXPECT_EQ(mcr->focus, (lexidice::Cell{1, 3}));
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(cmgr->word, "AM");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(mcr->pos_x.empty()) << "B clears the trace";
    EXPECT_EQ(cmgr->word, "");
}

} // namespace
} // namespace cube_test
