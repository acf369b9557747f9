// Draws real frames into a hidden window (a display is needed: xvfb-run gives
// one) and checks the pixels read back.
//
// [SECTION] Pixel helpers and the fixture
// [SECTION] Frames: the field with a lit die, a marked text, a slider and turned
//           tiles; scroll view, drop-down list and caret; image fills and aspect;
//           a render-texture camera; banner and notices; window events; glow by
//           quality level; the saved-game preview rectangle; lines wrapped at a space;
//           lines cut with an ellipsis; lines a set pitch apart; long scrolled texts laid
//           out and drawn where they show; game controllers' events
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/quality_choice.h"
#include "engine/resources.h"
#include "engine/rgb24_levels.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/render_texture.h"
#include "engine/services.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "field_scene.h"
#include "render/text_painter.h"
#include "render/window_backend.h"
#include "test_app.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

// ---------------------------------------------------------------------------------------
// [SECTION] Pixel helpers and the fixture

namespace {

using render_fixture::addImage;
using render_fixture::addSlider;
using render_fixture::addText;

struct Pixels {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgb;
    glm::vec3 at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    /// Pixels of the rectangle that pass `test`.
    template <typename F> int count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += test(at(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    glm::vec3 mean(int x0, int y0, int x1, int y1) const {
        glm::vec3 sum(0.0f);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                sum += at(x, y);
            }
        }
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

class WindowRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no display: DISPLAY is not set (run under xvfb-run)";
        }
        app = std::make_unique<engine::App>(testing_support::testOptions(dir.path()));
        render::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        backend = render::WindowBackend::open(*app, options, &error);
        if (!backend) {
            GTEST_SKIP() << "cannot open a window: " << error;
        }
    }

    Pixels frame() {
        app->frame(1.0 / 60.0);
        const glm::ivec2 size = backend->renderer().frameSize();
        return {size.x, size.y, backend->renderer().readPixels(0, 0, size.x, size.y)};
    }

    glm::ivec2 screenPoint(engine::GameObject& object) {
        const glm::vec3 p =
            engine::Camera::main(*app)->worldToScreenPoint(object.transform().position());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<render::WindowBackend> backend;
};

bool greenish(const glm::vec3& c) {
    return c.g > 0.6f && c.r < 0.35f && c.b < 0.35f;
}
bool yellowish(const glm::vec3& c) {
    return c.r > 0.8f && c.g > 0.8f && c.b < 0.3f;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Frames

TEST_F(WindowRender, FieldWithALitDieAMarkedTextASliderAndTurnedTiles) {
    render_fixture::buildField(*app, 3);
    engine::Light& light = render_fixture::dieLight(*app->world().find("c1_1"));
    light.color = {1.0f, 0.1f, 0.1f, 1.0f};
    light.intensity = 5.0f;

    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    addText(*app, canvas, "caption", "SCORE <color=#00FF00>GREEN</color> <b>9</b>", {200, 445},
            {360, 50}, 30);
    addSlider(*app, canvas, "slider", 0.75f, {520, 445}, {200, 24});
    // Tiles turned about their vertical axis: seen narrowing, edge-on not at all.
    const struct {
        const char* name;
        float yaw;
        float visibleWidth; // of 80 pixels
    } tiles[] = {{"tile0", 0.0f, 80.0f}, {"tile60", 60.0f, 40.0f}, {"tile90", 90.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& tile = addImage(*app, canvas, tiles[i].name, {1, 1, 0, 1},
                                            {60.0f + 100.0f * i, 50.0f}, {80, 80});
        tile.transform().setLocalEulerAngles({0.0f, tiles[i].yaw, 0.0f});
    }
    frame();
    const Pixels px = frame();

    // The lit die glows red; an unlit corner die does not.
    const glm::ivec2 lit = screenPoint(*app->world().find("c1_1"));
    const glm::ivec2 unlit = screenPoint(*app->world().find("c0_0"));
    const glm::vec3 litColor = px.mean(lit.x - 12, lit.y - 12, lit.x + 12, lit.y + 12);
    const glm::vec3 unlitColor = px.mean(unlit.x - 12, unlit.y - 12, unlit.x + 12, unlit.y + 12);
    EXPECT_GT(litColor.r - litColor.b, 0.25f)
        << "lit die " << litColor.r << "," << litColor.g << "," << litColor.b;
    EXPECT_LT(std::abs(unlitColor.r - unlitColor.b), 0.08f);

    // The mark's colour shows inside the text's rectangle, and the rest stays white.
    const int green = px.count(20, 420, 380, 470, greenish);
    const int white = px.count(20, 420, 380, 470, [](const glm::vec3& c) {
        return glm::all(glm::greaterThan(c, glm::vec3(0.85f)));
    });
    EXPECT_GT(green, 40);
    EXPECT_GT(white, 40);
    EXPECT_EQ(px.count(20, 0, 620, 400, greenish), 0) << "the mark's colour stays inside the text";

    // The slider's fill reaches three quarters of its track.
    auto fill = [](const glm::vec3& c) { return c.b > 0.8f && c.r < 0.4f; };
    EXPECT_GT(px.count(425, 440, 545, 450, fill), 100);
    EXPECT_EQ(px.count(580, 440, 619, 450, fill), 0);

    for (int i = 0; i < 3; ++i) {
        const int row = px.count(10 + 100 * i, 50, 110 + 100 * i, 51, yellowish);
        EXPECT_NEAR(row, tiles[i].visibleWidth, 2.0f) << tiles[i].name;
    }

    const std::string file = std::string(LEXIDICE_RENDER_OUTPUT) + "/field_scene.png";
    ASSERT_EQ(backend->screenshot(file), "");
    std::ifstream png(file, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(WindowRender, ATileThatAsksForAReadableBackShowsItTheRightWayRoundPastEdgeOn) {
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    // Each tile is yellow with a green mark on its left half.
    const struct {
        const char* name;
        float yaw;
        bool readableBack;
        bool markOnTheLeft;
    } tiles[] = {{"front", 30.0f, true, true},
                 {"plainBack", 150.0f, false, false},
                 {"readableBack", 150.0f, true, true},
                 {"readableBackOtherWay", -150.0f, true, true}};
    constexpr int kCount = static_cast<int>(std::size(tiles));
    for (int i = 0; i < kCount; ++i) {
        engine::GameObject& tile = addImage(*app, canvas, tiles[i].name, {1, 1, 0, 1},
                                            {100.0f + 140.0f * i, 250.0f}, {80, 80});
        tile.getComponent<engine::RectTransform>()->readableBack = tiles[i].readableBack;
        addImage(*app, tile, "mark", {0, 1, 0, 1}, {20.0f, 40.0f}, {40, 80});
        tile.transform().setLocalEulerAngles({0.0f, tiles[i].yaw, 0.0f});
    }
    frame();
    const Pixels px = frame();
    for (int i = 0; i < kCount; ++i) {
        const int centre = 100 + 140 * i;
        const int left = px.count(centre - 40, 250, centre, 251, greenish);
        const int right = px.count(centre, 250, centre + 40, 251, greenish);
        const int seen = px.count(centre - 50, 250, centre + 50, 251,
                                  [](const glm::vec3& c) { return yellowish(c) || greenish(c); });
        // Turned by 30 or 150 degrees the tile still narrows to 80 * cos 30 = 69 pixels.
        EXPECT_NEAR(seen, 69, 2) << tiles[i].name;
        EXPECT_GT(tiles[i].markOnTheLeft ? left : right, 30) << tiles[i].name;
        EXPECT_EQ(tiles[i].markOnTheLeft ? right : left, 0) << tiles[i].name;
    }
}

TEST_F(WindowRender, ScrollViewClipsItsContentAndTheOpenListAndCaretShowOnTop) {
    using render_fixture::addElement;
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    addImage(*app, canvas, "backdrop", {0.1f, 0.1f, 0.1f, 1}, {320, 240}, {640, 480});

    // A horizontal strip twice as wide as its viewport (x 40..240).
    engine::GameObject& scroll = addElement(*app, canvas, "scroll", {140, 400}, {200, 60});
    auto& view = scroll.addComponent<engine::ScrollRect>();
    view.vertical = false;
    view.contentPath = "Content";
    engine::GameObject& content =
        addImage(*app, scroll, "Content", {1, 0, 0, 1}, {0, 0}, {400, 60});
    auto* contentRect = content.getComponent<engine::RectTransform>();
    contentRect->anchorMin = contentRect->anchorMax = glm::vec2(0.0f, 0.5f);
    contentRect->pivot = {0.0f, 0.5f};
    contentRect->anchoredPosition = {0.0f, 0.0f};

    // A drop-down at y 280..310 whose open list hangs below it.
    engine::GameObject& drop = addImage(*app, canvas, "drop", {1, 1, 1, 1}, {140, 295}, {200, 30});
    auto& dropdown = drop.addComponent<engine::Dropdown>();
    dropdown.addOptions({"One", "Two", "Three"});
    dropdown.show();

    // An input field being edited, its caret after the text.
    engine::GameObject& input =
        addImage(*app, canvas, "input", {1, 1, 1, 1}, {480, 295}, {200, 40});
    engine::GameObject& label = addText(*app, input, "Text", "", {100, 20}, {180, 36}, 24);
    label.getComponent<engine::Text>()->color = {0, 0, 0, 1};
    label.getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    auto& field = input.addComponent<engine::InputField>();
    field.textComponentPath = "Text";
    field.setTextWithoutNotify("AB");
    app->ui().setFocus(&field);
    field.setCaretPosition(2);
    frame();
    const Pixels px = frame();

    auto red = [](const glm::vec3& c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; };
    EXPECT_GT(px.count(45, 375, 235, 425, red), 180 * 45);
    EXPECT_EQ(px.count(245, 370, 460, 430, red), 0) << "content past the viewport is cut";

    // Three light rows below the drop-down, over the dark backdrop.
    auto light = [](const glm::vec3& c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f; };
    for (int row = 0; row < 3; ++row) {
        const int y = 295 - 30 * (row + 1);
        EXPECT_GT(px.count(60, y - 2, 220, y + 3, light), 100) << "row " << row;
    }
    EXPECT_LT(px.count(60, 180, 220, 190, light), 10) << "nothing below the last row";

    // The caret: a dark column to the right of the last letter, inside the field.
    int caretColumn = -1;
    for (int x = 570; x > 390; --x) {
        if (px.count(x, 285, x + 1, 305, [](const glm::vec3& c) { return c.r < 0.3f; }) >= 16) {
            caretColumn = x;
            break;
        }
    }
    EXPECT_GT(caretColumn, 410) << "a caret stands after the text";
    backend->screenshot(std::string(LEXIDICE_RENDER_OUTPUT) + "/controls.png");
}

TEST_F(WindowRender, ImagesFillByTheirAmountAndKeepTheirSpritesAspect) {
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    auto wide = std::make_shared<engine::Sprite>();
    wide->texture = std::make_shared<engine::Texture>();
    wide->texture->width = 2;
    wide->texture->height = 1;
    wide->texture->rgba.assign(8, 255);
    wide->texture->revision = 1;
    wide->rect = {0, 0, 2, 1};
    const struct Case {
        const char* name;
        engine::FillMethod method;
        float amount;
        bool aspect;
        glm::vec4 lit; ///< the part of the 100 × 100 tile expected white: x, y, w, h
    } cases[] = {
        {"horizontal half", engine::FillMethod::Horizontal, 0.5f, false, {0, 0, 50, 100}},
        {"vertical quarter", engine::FillMethod::Vertical, 0.25f, false, {0, 0, 100, 25}},
        // Clockwise from the bottom edge's middle: a quarter turn covers the lower left.
        {"radial quarter", engine::FillMethod::Radial360, 0.25f, false, {0, 0, 50, 50}},
        {"2:1 sprite kept wide", engine::FillMethod::Horizontal, 1.0f, true, {0, 25, 100, 50}},
    };
    int i = 0;
    for (const Case& c : cases) {
        engine::GameObject& o = addImage(*app, canvas, c.name, {1, 1, 1, 1},
                                         {80.0f + 150.0f * i++, 240.0f}, {100, 100});
        auto* image = o.getComponent<engine::Image>();
        image->sprite = wide;
        image->preserveAspect = c.aspect;
        image->type = engine::ImageType::Filled;
        image->fillMethod = c.method;
        image->setFillAmount(c.amount);
    }
    frame();
    const Pixels px = frame();
    auto white = [](const glm::vec3& v) { return v.r > 0.9f; };
    i = 0;
    for (const Case& c : cases) {
        const int x0 = 30 + 150 * i++;
        const int y0 = 190;
        const int inside =
            px.count(x0 + int(c.lit.x) + 3, y0 + int(c.lit.y) + 3, x0 + int(c.lit.x + c.lit.z) - 3,
                     y0 + int(c.lit.y + c.lit.w) - 3, white);
        EXPECT_EQ(inside, (int(c.lit.z) - 6) * (int(c.lit.w) - 6)) << c.name;
        const int all = px.count(x0, y0, x0 + 100, y0 + 100, white);
        EXPECT_NEAR(all, c.lit.z * c.lit.w, 0.05f * c.lit.z * c.lit.w + 60) << c.name;
    }
}

TEST_F(WindowRender, AFileTexturesPixelsGoOnceUploadedAndItKeepsDrawing) {
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    auto texture = [](bool gpuOnly) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = std::make_shared<engine::Texture>();
        sprite->texture->width = 2;
        sprite->texture->height = 2;
        for (int i = 0; i < 4; ++i) {
            sprite->texture->rgba.insert(sprite->texture->rgba.end(), {255, 0, 0, 255});
        }
        sprite->texture->revision = 1;
        sprite->texture->gpuOnly = gpuOnly;
        sprite->rect = {0, 0, 2, 2};
        return sprite;
    };
    const auto fromFile = texture(true);
    const auto drawnInto = texture(false);
    addImage(*app, canvas, "file", {1, 1, 1, 1}, {80.0f, 240.0f}, {100, 100})
        .getComponent<engine::Image>()
        ->sprite = fromFile;
    addImage(*app, canvas, "kept", {1, 1, 1, 1}, {230.0f, 240.0f}, {100, 100})
        .getComponent<engine::Image>()
        ->sprite = drawnInto;
    auto red = [](const glm::vec3& v) { return v.r > 0.9f && v.g < 0.1f; };
    for (int f = 0; f < 3; ++f) {
        const Pixels px = frame();
        EXPECT_EQ(px.count(40, 200, 120, 280, red), 80 * 80) << "frame " << f;
        EXPECT_EQ(px.count(190, 200, 270, 280, red), 80 * 80) << "frame " << f;
    }
    EXPECT_TRUE(fromFile->texture->rgba.empty());
    EXPECT_EQ(fromFile->texture->width, 2);
    EXPECT_EQ(drawnInto->texture->rgba.size(), 16u) << "a texture others may read keeps its pixels";
    EXPECT_EQ(app->resources().texture("Textures/letter_A")->gpuOnly, true);
}

TEST_F(WindowRender, CameraWithARenderTextureDrawsIntoItOnDemand) {
    render_fixture::buildField(*app, 3);
    engine::Light& light = render_fixture::dieLight(*app->world().find("c1_1"));
    light.color = {1.0f, 0.1f, 0.1f, 1.0f};
    light.intensity = 5.0f;
    frame();
    // A second camera straight in front of the lit die, drawing only when asked.
    engine::GameObject& mapObject = app->world().create("smallmap");
    mapObject.transform().setPosition({0.0f, 0.0f, -2.0f});
    auto& map = mapObject.addComponent<engine::Camera>();
    map.setEnabled(false);
    map.targetTexture = std::make_shared<engine::RenderTexture>(64, 48, 16);
    map.render();
    ASSERT_NE(map.targetTexture->texture, nullptr);
    const engine::Texture& t = *map.targetTexture->texture;
    ASSERT_EQ(t.width, 64);
    ASSERT_EQ(t.height, 48);
    ASSERT_EQ(t.rgba.size(), 64u * 48u * 4u);
    const std::uint8_t* centre = &t.rgba[(24 * 64 + 32) * 4];
    EXPECT_GT(int(centre[0]) - int(centre[2]), 60) << "the lit die fills the small view";
    const std::uint64_t revision = t.revision;
    map.render();
    EXPECT_GT(map.targetTexture->texture->revision, revision);
}

TEST_F(WindowRender, BannerStripAtTheTopAndNoticesAtTheBottom) {
    app->banner().visible = true;
    app->banner().text = "Advert";
    app->banner().background = {0, 0, 1, 1};
    app->services().showNotice("Game saved", 3.0);
    Pixels px = frame();
    auto blue = [](const glm::vec3& c) { return c.b > 0.9f && c.r < 0.1f; };
    auto white = [](const glm::vec3& c) { return glm::all(glm::greaterThan(c, glm::vec3(0.9f))); };
    // 50 pixels high at 720: 33 at 480, over the whole width, with its text in the middle.
    EXPECT_GT(px.count(0, kHeight - 30, kWidth, kHeight, blue), kWidth * 20);
    EXPECT_GT(px.count(kWidth / 2 - 60, kHeight - 30, kWidth / 2 + 60, kHeight, white), 30);
    EXPECT_EQ(px.count(0, 0, kWidth, kHeight - 40, blue), 0);
    // The notice: light text near the bottom centre, gone once its time is over.
    auto light = [](const glm::vec3& c) { return glm::all(glm::greaterThan(c, glm::vec3(0.6f))); };
    EXPECT_GT(px.count(kWidth / 2 - 100, 20, kWidth / 2 + 100, 70, light), 30);
    backend->screenshot(std::string(LEXIDICE_RENDER_OUTPUT) + "/overlays.png");
    app->banner().visible = false;
    for (int i = 0; i < 200; ++i) {
        app->frame(1.0 / 60.0);
    }
    px = frame();
    EXPECT_EQ(px.count(kWidth / 2 - 100, 20, kWidth / 2 + 100, 70, light), 0);
    EXPECT_EQ(px.count(0, kHeight - 30, kWidth, kHeight, blue), 0);

    // A screen with controls along the bottom raises the notices over them.
    app->services().setNoticeFloor(0.5f);
    app->services().showNotice("Game saved", 3.0);
    px = frame();
    EXPECT_EQ(px.count(kWidth / 2 - 100, 0, kWidth / 2 + 100, kHeight / 2, light), 0);
    EXPECT_GT(px.count(kWidth / 2 - 100, kHeight / 2, kWidth / 2 + 100, kHeight / 2 + 50, light),
              30);
}

TEST_F(WindowRender, KeyEventsBecomeActionsWithShiftAndOnlyMovesRepeat) {
    auto key = [](SDL_Keycode code, Uint16 mod, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    key(SDLK_LEFT, KMOD_LSHIFT, false);
    key(SDLK_UP, KMOD_NONE, true); // held: the focus walks on
    key(SDLK_p, KMOD_NONE, true);  // held: no second pause
    key(SDLK_EQUALS, KMOD_NONE, false);
    key(SDLK_KP_ENTER, KMOD_NONE, false);
    backend->window().pumpEvents(*app);
    using engine::Action;
    using engine::Direction;
    const std::vector<engine::ActionEvent> expected = {{Action::Turn, Direction::Left},
                                                       {Action::FocusMove, Direction::Up},
                                                       {Action::ZoomIn},
                                                       {Action::Confirm}};
    EXPECT_EQ(app->input().actions(), expected);
    EXPECT_TRUE(app->input().keyDown(engine::Key::P));
}

namespace pad {

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}
/// A button of the controller with instance id 7 (none is plugged in: SDL passes the events).
void button(Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 7;
    e.cbutton.button = b;
    push(e);
}
void stick(Uint8 axis, float part) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = axis;
    e.caxis.value = static_cast<Sint16>(part * 32767.0f);
    push(e);
}

} // namespace pad

TEST_F(WindowRender, ControllerButtonsAndSticksBecomeActions) {
    using engine::Action;
    using engine::Direction;
    using Actions = std::vector<engine::ActionEvent>;
    auto pump = [&](double seconds = 0.0) {
        app->input().endFrame();
        backend->window().pumpEvents(*app, seconds);
        return app->input().actions();
    };
    for (Uint8 b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                    SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_B,
                    SDL_CONTROLLER_BUTTON_BACK}) {
        pad::button(b, true);
        pad::button(b, false);
    }
    EXPECT_EQ(pump(), (Actions{{Action::Tap},
                               {Action::Confirm},
                               {Action::Hint},
                               {Action::Pause},
                               {Action::Turn, Direction::Left},
                               {Action::Turn, Direction::Right},
                               {Action::Back},
                               {Action::Back}}));
    // B clears instead while the game says there is a trace to clear; Back still goes back.
    app->input().setClearable(true);
    pad::button(SDL_CONTROLLER_BUTTON_B, true);
    pad::button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(pump(), (Actions{{Action::Clear}, {Action::Back}}));

    // The left stick moves past its dead zone, once until it comes back near the middle.
    pad::stick(SDL_CONTROLLER_AXIS_LEFTX, 0.4f);
    EXPECT_EQ(pump(), Actions{});
    pad::stick(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
    pad::stick(SDL_CONTROLLER_AXIS_LEFTX, -0.4f);
    EXPECT_EQ(pump(), (Actions{{Action::FocusMove, Direction::Left}}));
    pad::stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    pad::stick(SDL_CONTROLLER_AXIS_LEFTY, 0.9f);
    EXPECT_EQ(pump(), (Actions{{Action::FocusMove, Direction::Down}}));
    pad::stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    // The right stick turns once per push, whichever way it then wanders.
    pad::stick(SDL_CONTROLLER_AXIS_RIGHTY, -0.9f);
    pad::stick(SDL_CONTROLLER_AXIS_RIGHTX, 0.95f);
    pad::stick(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f);
    pad::stick(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    pad::stick(SDL_CONTROLLER_AXIS_RIGHTX, 0.9f);
    EXPECT_EQ(pump(), (Actions{{Action::Turn, Direction::Up}, {Action::Turn, Direction::Right}}));
    pad::stick(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    EXPECT_EQ(pump(), Actions{});
}

TEST_F(WindowRender, AHeldControllerMoveRepeatsUntilLetGoOrUnplugged) {
    using engine::Action;
    using engine::Direction;
    using Actions = std::vector<engine::ActionEvent>;
    const engine::ActionEvent right{Action::FocusMove, Direction::Right};
    auto pump = [&](double seconds) {
        app->input().endFrame();
        backend->window().pumpEvents(*app, seconds);
        return app->input().actions();
    };
    pad::button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(pump(0.1), Actions{right});
    EXPECT_EQ(pump(0.2), Actions{}) << "a short hold moves once";
    EXPECT_EQ(pump(0.1), Actions{right}) << "held past the delay, it repeats";
    EXPECT_EQ(pump(0.05), Actions{});
    EXPECT_EQ(pump(0.05), Actions{right}) << "at the shorter interval";
    EXPECT_EQ(pump(1.0), Actions{right}) << "a long frame moves once";
    pad::button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(pump(1.0), Actions{});

    // Pulled out while held: the move stops. A device that is not a controller is not opened.
    pad::button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = 7;
    pad::push(e);
    EXPECT_EQ(pump(1.0), (Actions{{Action::FocusMove, Direction::Up}}));
    EXPECT_EQ(pump(1.0), Actions{});
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = 99;
    pad::push(e);
    pump(0.0);
    EXPECT_EQ(backend->window().gamePads().connected(), 0);
}

TEST_F(WindowRender, EventsBecomeThePointerFromTheLowerLeftKeysTextWheelAndQuit) {
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 30; // 30 points below the window's top edge
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "é!");
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    // Two notches away from the player, then one towards them on a flipped (natural) wheel.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    push(e);
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(e);
    backend->window().pumpEvents(*app);
    const engine::Input& input = app->input();
    EXPECT_EQ(input.pointer(), glm::vec2(100.0f, kHeight - 30.0f));
    EXPECT_TRUE(input.held());
    EXPECT_TRUE(input.pressedThisFrame());
    EXPECT_EQ(input.text(), "é!");
    EXPECT_TRUE(input.keyDown(engine::Key::Escape));
    EXPECT_FLOAT_EQ(input.wheel(), 1.0f);
    EXPECT_EQ(input.screenWidth(), kWidth);
    EXPECT_EQ(input.screenHeight(), kHeight);
    EXPECT_FALSE(app->quitRequested());

    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120;
    e.button.y = 30;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);
    backend->window().pumpEvents(*app);
    EXPECT_FALSE(app->input().held());
    EXPECT_TRUE(app->input().releasedThisFrame());
    EXPECT_TRUE(app->quitRequested()) << "closing the window ends the application";
}

TEST_F(WindowRender, GlowOfTheTopQualityLevelsSpillsAroundALitDie) {
    render_fixture::buildField(*app, 3);
    engine::Light& light = render_fixture::dieLight(*app->world().find("c1_1"));
    light.color = {1.0f, 0.1f, 0.1f, 1.0f};
    light.intensity = 5.0f;
    // The gap between the lit die and the die above it shows the background.
    const glm::ivec2 lit = screenPoint(*app->world().find("c1_1"));
    const glm::ivec2 above = screenPoint(*app->world().find("c0_1"));
    const glm::ivec2 gap = (lit + above) / 2;
    float red[6] = {};
    for (int level = 0; level < 6; ++level) {
        app->services().setQualityLevel(level);
        frame();
        red[level] = frame().mean(gap.x - 2, gap.y - 1, gap.x + 2, gap.y + 1).r;
        backend->screenshot(std::string(LEXIDICE_RENDER_OUTPUT) + "/quality_" +
                            std::to_string(level) + ".png");
    }
    const auto& levels = app->services().qualityLevels();
    for (int level = 0; level < 6; ++level) {
        if (levels[static_cast<size_t>(level)].glow) {
            EXPECT_GT(red[level], red[2] + 0.03f) << "level " << level;
        } else {
            EXPECT_LT(red[level], red[2] + 0.02f) << "level " << level;
        }
    }
}

TEST_F(WindowRender, TheRendererSetsTheAutomaticLevelAndEachLevelKeepsOnlyTheTargetsItUses) {
    const engine::Services& services = app->services();
    ASSERT_FALSE(services.renderer().empty());
    EXPECT_EQ(services.automaticQualityLevel(), engine::qualityForRenderer(services.renderer(), 5));
    EXPECT_EQ(services.qualityLevel(), services.automaticQualityLevel());

    render_fixture::buildField(*app, 3);
    const auto& levels = services.qualityLevels();
    // Up the list and back down: a lower level gives back what a higher one took.
    for (int level : {0, 2, 3, 5, 4, 2, 1}) {
        SCOPED_TRACE(level);
        app->services().setQualityLevel(level);
        frame();
        const engine::QualityLevel& q = levels[static_cast<size_t>(level)];
        const int samples = backend->renderer().sceneSamples();
        if (q.multisampling > 1) {
            // The driver may offer fewer samples than the level asks for.
            EXPECT_GT(samples, 1);
            EXPECT_LE(samples, q.multisampling);
        } else {
            EXPECT_EQ(samples, 0);
        }
        EXPECT_EQ(backend->renderer().glowTargetsKept(), q.glow);
    }
}

TEST_F(WindowRender, PreviewRectangleOfATallFrameComesBackAsTheSamePicture) {
    const int W = 1080;
    const int H = 1920;
    app->input().setScreenSize(W, H);
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {W, H});
    // The upper-right rectangle: red left, blue right, a white bar near its top.
    addImage(*app, canvas, "left", {1, 0, 0, 1}, {877.5f, 1632}, {135, 576});
    addImage(*app, canvas, "right", {0, 0, 1, 1}, {1012.5f, 1632}, {135, 576});
    addImage(*app, canvas, "bar", {1, 1, 1, 1}, {945, 1880}, {200, 20});
    render_fixture::layoutUi(*app);
    backend->renderer().drawFrame({W, H});

    const int x = W * 3 / 4;
    const int y = H * 7 / 10;
    const int w = W / 4;
    const int h = H * 3 / 10;
    const std::vector<std::uint8_t> level0 = app->services().readScreenPixels(x, y, w, h);
    ASSERT_EQ(level0.size(), 466560u);
    const std::vector<std::uint8_t> chain = engine::rgb24WithLevels(level0, w, h);
    EXPECT_EQ(chain.size(), engine::rgb24ChainSize(w, h));
    // Rows run bottom-up: the bar is near the last rows, red on the left.
    auto pixel = [&](int px, int py) { return &level0[(static_cast<size_t>(py) * w + px) * 3]; };
    EXPECT_EQ(pixel(10, 10)[0], 255);
    EXPECT_EQ(pixel(w - 10, 10)[2], 255);
    EXPECT_EQ(pixel(w / 2, h - 36)[1], 255);
    EXPECT_EQ(pixel(w / 2, 36)[1], 0);

    // Shown again from the chain, 1:1 at the lower left, it reads back the same.
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = engine::textureFromRgb24Levels(chain, w, h);
    ASSERT_NE(sprite->texture, nullptr);
    sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    engine::GameObject& shown =
        addImage(*app, canvas, "shown", {1, 1, 1, 1}, {10 + w / 2.0f, 10 + h / 2.0f},
                 {static_cast<float>(w), static_cast<float>(h)});
    shown.getComponent<engine::Image>()->sprite = sprite;
    render_fixture::layoutUi(*app);
    backend->renderer().drawFrame({W, H});
    const std::vector<std::uint8_t> again = backend->renderer().readPixels(10, 10, w, h);
    ASSERT_EQ(again.size(), level0.size());
    int differing = 0;
    for (size_t i = 0; i < again.size(); ++i) {
        differing += std::abs(int(again[i]) - int(level0[i])) > 3 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(WindowRender, WrappedLinesThatFillUpAtASpaceBreakThereAndNowhereElse) {
    render::TextPainter& painter = backend->renderer().text();
    render::TextStyle style;
    style.face = backend->renderer().glyphs().fallbackFace();
    ASSERT_GE(style.face, 0);
    constexpr int kPixels = 24;
    auto measure = [&](const std::vector<render::GlyphRun>& runs, float maxWidth) {
        return painter.measure(runs, style, kPixels, maxWidth);
    };
    // Each line fills up exactly at its space; the next word is what breaks.
    const float lineWidth = measure({{"HELP "}}, 0.0f).x + 1.0f;
    const glm::vec4 red{1, 0, 0, 1};
    const std::vector<render::GlyphRun> cases[] = {
        {{"HELP HELP"}},
        {{"HELP HELP HELP"}},
        {{"HELP "}, {"HELP ", red}, {"HELP"}},
    };
    for (const auto& runs : cases) {
        std::string broken;
        for (const render::GlyphRun& r : runs) {
            broken += r.text;
        }
        std::replace(broken.begin(), broken.end(), ' ', '\n');
        const glm::vec2 expected = measure({{broken}}, 0.0f);
        // A longer text before leaves its glyphs beyond the end of this one's.
        measure({{"PRIVACY AND HELP PANELS WITH A LONG TEXT THAT WRAPS"}}, 0.0f);
        const glm::vec2 wrapped = measure(runs, lineWidth);
        SCOPED_TRACE(broken);
        EXPECT_EQ(wrapped.x, expected.x);
        EXPECT_EQ(wrapped.y, expected.y);
        EXPECT_LE(wrapped.x, lineWidth);
    }
}

TEST_F(WindowRender, ADarkInkGetsALightHaloOnlyWhereTheTextAsksAndOnlyAroundItsDarkRuns) {
    // A dark blue backdrop, so the blue ink alone barely shows on it.
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    addImage(*app, canvas, "panel", {0.05f, 0.05f, 0.1f, 1.0f}, {kWidth / 2.0f, kHeight / 2.0f},
             {kWidth, kHeight});
    const std::string marked = "<color=#0000FF>BLUE</color>   <color=#FFFFFF>WHITE</color>";
    addText(*app, canvas, "plain", marked, {kWidth / 2.0f, 360}, {600, 80}, 48);
    engine::GameObject& haloed =
        addText(*app, canvas, "haloed", marked, {kWidth / 2.0f, 120}, {600, 80}, 48);
    haloed.getComponent<engine::Text>()->haloDarkInk = true;
    for (engine::GameObject* t : {app->world().find("plain"), &haloed}) {
        t->getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    }
    const Pixels px = frame();
    backend->screenshot(std::string(LEXIDICE_RENDER_OUTPUT) + "/halo.png");
    auto light = [](const glm::vec3& c) { return glm::all(glm::greaterThan(c, glm::vec3(0.7f))); };
    auto blue = [](const glm::vec3& c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; };
    // Screen rows count from the bottom: the plain line at 360, the haloed one at 120. The blue
    // word takes the left third of each line, the white one the middle.
    const int x0 = kWidth / 2 - 300;
    const int blueEnd = x0 + 150;
    auto lineAt = [&](int y, auto test, int from, int to) {
        return px.count(from, y - 35, to, y + 35, test);
    };
    EXPECT_EQ(lineAt(360, light, x0, blueEnd), 0) << "no halo unless asked";
    EXPECT_GT(lineAt(120, light, x0, blueEnd), 150) << "a light halo around the blue word";
    EXPECT_GT(lineAt(120, blue, x0, blueEnd), 100) << "the blue ink itself still shows";
    // Drawn over its halo, the ink keeps its pixels (an edge pixel may blend either way).
    EXPECT_NEAR(lineAt(120, blue, x0, blueEnd), lineAt(360, blue, x0, blueEnd), 12);
    const int whiteFrom = blueEnd + 20;
    EXPECT_EQ(lineAt(120, light, whiteFrom, kWidth - 20),
              lineAt(360, light, whiteFrom, kWidth - 20))
        << "a light ink gets no halo";
}

TEST_F(WindowRender, AnEllipsisCutsEachTooLongLineAndNeverWraps) {
    render::TextPainter& painter = backend->renderer().text();
    render::TextStyle plain;
    plain.face = backend->renderer().glyphs().fallbackFace();
    ASSERT_GE(plain.face, 0);
    render::TextStyle clipped = plain;
    clipped.ellipsis = true;
    constexpr int kPixels = 24;
    auto measure = [&](const std::string& text, const render::TextStyle& style, float maxWidth) {
        return painter.measure({{text}}, style, kPixels, maxWidth);
    };
    struct Case {
        const char* text;
        const char* roomFor; ///< the widest text the line has room for
        const char* shown;   ///< what is laid out
    };
    const Case cases[] = {
        {"HELP HELP HELP", "HELP HELP HELP", "HELP HELP HELP"},
        {"HELP HELP HELP", "HELP HELP\u2026", "HELP HELP\u2026"},
        // The space before the cut goes: the mark follows the last letter.
        {"HELP HELP", "HELP \u2026", "HELP\u2026"},
        {"HELP HELP HELP\nHI\nHELP HELP", "HELP HELP\u2026", "HELP HELP\u2026\nHI\nHELP HELP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const float room = measure(c.roomFor, plain, 0.0f).x + 0.25f;
        const glm::vec2 expected = measure(c.shown, plain, 0.0f);
        const glm::vec2 got = measure(c.text, clipped, room);
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y); // as many lines as the text has: nothing wraps
        EXPECT_LE(got.x, room);
    }
    // Best fit shrinks the line first; only what does not fit at the smallest size is cut.
    render::TextStyle fitted = clipped;
    fitted.bestFit = true;
    fitted.minSize = 10.0f;
    fitted.maxSize = 40.0f;
    const float wide = measure("HELP HELP", plain, 0.0f).x;
    const float size = painter.fitSize({{"HELP HELP"}}, fitted, {wide / 2.0f, 100.0f}, 1.0f);
    EXPECT_LT(size, static_cast<float>(kPixels));
    EXPECT_LE(painter.measure({{"HELP HELP"}}, plain, static_cast<int>(size), 0.0f).x,
              wide / 2.0f + 0.5f);
    EXPECT_EQ(painter.fitSize({{"HELP HELP"}}, fitted, {wide / 8.0f, 100.0f}, 1.0f), 10.0f);
}

/// "ROW 1\nROW 2\n…": every line differs from its neighbours, so a line drawn one place off shows.
std::string numberedRows(const char* word, int count, const char* after = "") {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        out += word + std::to_string(i) + after + (i < count ? "\n" : "");
    }
    return out;
}

int differing(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return n;
}

TEST_F(WindowRender, ATextWithALinePitchDrawsItsLinesThatFarApartAtEveryCanvasScale) {
    struct Case {
        glm::vec2 reference; ///< the canvas's units: half the window draws every unit twice
        engine::TextOverflow overflow;
    };
    const Case cases[] = {{{kWidth, kHeight}, engine::TextOverflow::Wrap},
                          {{kWidth, kHeight}, engine::TextOverflow::Ellipsis},
                          {{kWidth / 2.0f, kHeight / 2.0f}, engine::TextOverflow::Wrap}};
    // Far from the font's own line at this size, so either is told apart.
    constexpr float kPitch = 37.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.x);
        SCOPED_TRACE(static_cast<int>(c.overflow));
        engine::GameObject& canvas = render_fixture::buildCanvas(*app, c.reference);
        const glm::vec2 mid = c.reference / 2.0f;
        addImage(*app, canvas, "backdrop", {0.1f, 0.1f, 0.1f, 1}, mid, c.reference);
        engine::GameObject& o =
            addText(*app, canvas, "lines", "HHHH\nHHHH\nHHHH\nHHHH", mid, {150, 200}, 16);
        auto* text = o.getComponent<engine::Text>();
        text->color = {1, 1, 1, 1};
        text->alignment = engine::TextAnchor::UpperLeft;
        text->overflow = c.overflow;
        text->linePitch = kPitch;
        const Pixels px = frame();
        // The top rows of each line's ink, from the top of the window down.
        std::vector<int> tops;
        bool inInk = false;
        for (int y = px.h - 1; y >= 0; --y) {
            const bool ink =
                px.count(0, y, px.w, y + 1, [](const glm::vec3& v) { return v.r > 0.6f; }) > 0;
            if (ink && !inInk) {
                tops.push_back(y);
            }
            inInk = ink;
        }
        ASSERT_EQ(tops.size(), 4U);
        const float scale = static_cast<float>(kWidth) / c.reference.x;
        for (std::size_t k = 1; k < tops.size(); ++k) {
            EXPECT_NEAR(static_cast<float>(tops[k - 1] - tops[k]), kPitch * scale, 1.0f);
        }
        app->world().destroy(canvas);
        app->world().flushDestroyed();
    }
}

TEST_F(WindowRender, ALongTextInAScrollViewShowsTheRowsAWholeLayoutWouldAtEveryPlace) {
    using render_fixture::addElement;
    engine::GameObject& canvas = render_fixture::buildCanvas(*app, {kWidth, kHeight});
    addImage(*app, canvas, "backdrop", {0.1f, 0.1f, 0.1f, 1}, {320, 240}, {640, 480});
    engine::GameObject& scroll = addElement(*app, canvas, "scroll", {320, 240}, {300, 200});
    auto& view = scroll.addComponent<engine::ScrollRect>();
    view.horizontal = false;
    view.contentPath = "rows";
    constexpr int kRows = 3000;
    engine::GameObject& rows = addText(*app, scroll, "rows", "", {0, 0}, {300, kRows * 30.0f}, 20);
    auto* rowsRect = rows.getComponent<engine::RectTransform>();
    rowsRect->anchorMin = rowsRect->anchorMax = glm::vec2(0.5f, 1.0f);
    rowsRect->pivot = {0.5f, 1.0f};
    rowsRect->anchoredPosition = {0.0f, 0.0f};
    auto* text = rows.getComponent<engine::Text>();
    text->color = {1, 1, 1, 1};
    text->alignment = engine::TextAnchor::UpperLeft;
    // Marks that open on one line and close on another keep their colour across the window.
    text->text = "<color=green>" + numberedRows("ROW <color=yellow>", kRows, "</color>");
    text->text += "</color>";

    auto viewport = [&](const Pixels& px) {
        std::vector<glm::vec3> inside;
        for (int y = 145; y < 335; ++y) {
            for (int x = 175; x < 465; ++x) {
                inside.push_back(px.at(x, y));
            }
        }
        return inside;
    };
    // The same rows laid out whole (wrapping on, and nothing long enough to wrap) and a window
    // at a time (cut with an ellipsis) must give the same pixels wherever the list stands.
    auto shown = [&](engine::TextOverflow overflow) {
        text->overflow = overflow;
        frame();
        return viewport(frame());
    };
    for (const float at : {1.0f, 0.62f, 0.5f, 0.3f}) {
        SCOPED_TRACE(at);
        view.setNormalizedPosition({0.0f, at});
        const std::vector<glm::vec3> windowed = shown(engine::TextOverflow::Ellipsis);
        const std::vector<glm::vec3> whole = shown(engine::TextOverflow::Wrap);
        EXPECT_GT(std::count_if(windowed.begin(), windowed.end(), yellowish), 200)
            << "rows show in the viewport";
        EXPECT_EQ(differing(windowed, whole), 0);
    }
    // A new text at the same place is laid out anew.
    view.setNormalizedPosition({0.0f, 0.5f});
    const std::vector<glm::vec3> before = shown(engine::TextOverflow::Ellipsis);
    text->text = numberedRows("ITEM ", kRows);
    const std::vector<glm::vec3> after = shown(engine::TextOverflow::Ellipsis);
    EXPECT_GT(differing(after, before), 100);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), yellowish), 0);
    EXPECT_EQ(differing(after, shown(engine::TextOverflow::Wrap)), 0);
    backend->screenshot(std::string(LEXIDICE_RENDER_OUTPUT) + "/long_list.png");
}

TEST_F(WindowRender, ALongTextLaysOutAndDrawsOnlyTheLinesInViewAndKeepsItsLayout) {
    render::Renderer& renderer = backend->renderer();
    render::TextStyle style;
    style.face = renderer.glyphs().fallbackFace();
    ASSERT_GE(style.face, 0);
    style.fontSize = 20.0f;
    style.ellipsis = true;
    constexpr int kRows = 20000;
    const std::vector<render::GlyphRun> runs{{numberedRows("ROW ", kRows)}};
    // A column as tall as its rows, its top at the screen's top; the screen shows its first rows.
    const glm::vec4 rect{0.0f, kHeight - kRows * 30.0f, 300.0f, kRows * 30.0f};
    const glm::vec4 screen{0.0f, 0.0f, kWidth, kHeight};
    render::TextLayout layout;
    auto draw = [&](std::uint64_t version, const glm::mat4& place) {
        renderer.ui().begin(kWidth, kHeight);
        renderer.text().draw(layout, version, runs, style, rect, place, 1.0f, screen);
        return renderer.ui().quadCount();
    };
    const size_t firstRows = draw(1, glm::mat4(1.0f));
    EXPECT_EQ(layout.lineCount, kRows);
    const int linesInView = kHeight / static_cast<int>(layout.lineHeight) + 1;
    EXPECT_GT(firstRows, static_cast<size_t>(linesInView) * 4) << "every row in view is drawn";
    EXPECT_LT(firstRows, static_cast<size_t>(linesInView + 4) * 10) << "and nothing more";
    EXPECT_LE(layout.laidOutLines(), 3 * (linesInView + 4)) << "a view's margin, not the text";
    // Scrolling by less than a view draws as much and lays out nothing new.
    const int firstLaidOut = layout.firstLine;
    const glm::mat4 scrolled =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, layout.lineHeight * 3.0f, 0.0f));
    EXPECT_NEAR(static_cast<double>(draw(1, scrolled)), static_cast<double>(firstRows), 40.0);
    EXPECT_EQ(layout.firstLine, firstLaidOut);
    // Far down the list, a window there.
    const glm::mat4 far =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, layout.lineHeight * 10000.0f, 0.0f));
    EXPECT_GT(draw(1, far), static_cast<size_t>(linesInView) * 4);
    EXPECT_GT(layout.firstLine, 9900);
    EXPECT_LT(layout.firstLine, 10000);
    // Off the screen altogether: nothing drawn.
    const glm::mat4 gone = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -kHeight * 2.0f, 0.0f));
    EXPECT_EQ(draw(1, gone), 0u);
    // A wrapping text is laid out whole, once, and still drawn only where it shows.
    style.ellipsis = false;
    EXPECT_LT(draw(2, glm::mat4(1.0f)), static_cast<size_t>(linesInView + 4) * 10);
    EXPECT_EQ(layout.laidOutLines(), kRows);
}

} // namespace
