// The saved game's preview as the player sees it: a match drawn in a real (hidden) window,
// left through the save question, in a wide and a tall window. The stored picture is the
// small map of the frame before, wherever the layout puts the map. Writes the pictures as
// preview_<W>x<H>.png beside the test.
#include "engine/game_object.h"
#include "engine/rgb24_levels.h"
#include "engine/scene/camera.h"
#include "engine/services.h"
#include "engine/world.h"
#include "game_app.h"
#include "match/preview_picture.h"
#include "render/png_writer.h"
#include "render/window_backend.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

/// Mean difference per channel (0 … 255) of two pictures of the same size.
double meanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(int(a[i]) - int(b[i]));
    }
    return a.empty() ? 0 : sum / static_cast<double>(a.size());
}

/// Spread of the picture's brightness: a picture of the dice is far from flat.
double spread(const std::vector<std::uint8_t>& rgb) {
    double sum = 0, sq = 0;
    for (std::uint8_t v : rgb) {
        sum += v;
        sq += double(v) * v;
    }
    const double n = static_cast<double>(rgb.size());
    return std::sqrt(std::max(sq / n - (sum / n) * (sum / n), 0.0));
}

struct Shape {
    int width;
    int height;
};

class PreviewWindow : public ::testing::TestWithParam<Shape> {};

TEST_P(PreviewWindow, ThePictureIsTheSmallMapOfTheLastFrame) {
    const Shape shape = GetParam();
    testing_support::GameApp m;
    render::WindowOptions options;
    options.hidden = true;
    options.width = shape.width;
    options.height = shape.height;
    std::string error;
    auto window = render::WindowBackend::open(m.app(), options, &error);
    if (!window) {
        GTEST_SKIP() << "no display: " << error;
    }
    const int W = m.app().input().screenWidth();
    const int H = m.app().input().screenHeight();
    ASSERT_TRUE(m.startQuickMatch("size=6,density=0.15,seed=7"));
    m.runUntil([] { return false; }, 0.5);
    lexidice::Cmgr& c = m.loadedCmgr();

    // What the frame shows in the small map's viewport, in the stored picture's size.
    engine::Camera* map = c.map_cam_tf->gameObject().getComponent<engine::Camera>();
    ASSERT_NE(map, nullptr);
    const lexidice::PixelRect mapPixels = lexidice::viewportPixels(map->rect, W, H);
    const lexidice::PixelRect size = lexidice::previewRect(W, H);
    const auto onScreen =
        m.app().services().readScreenPixels(mapPixels.x, mapPixels.y, mapPixels.w, mapPixels.h);
    const auto expected =
        lexidice::fitPicture(onScreen, mapPixels.w, mapPixels.h, size.w, size.h, {10, 13, 20});
    // The upper-right part of the frame: where the map is not, in both shapes.
    const auto upperRight = m.app().services().readScreenPixels(size.x, size.y, size.w, size.h);

    c.LoadMMenu();
    ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
    ASSERT_TRUE(c.gs.preview.has_value());
    ASSERT_EQ(c.gs.preview->size(), engine::rgb24ChainSize(size.w, size.h)) << "stored format";
    const std::vector<std::uint8_t> level0(c.gs.preview->begin(),
                                           c.gs.preview->begin() +
                                               static_cast<std::ptrdiff_t>(size.w) * size.h * 3);
    render::writePngBottomUp(std::string(LEXIDICE_MATCH_OUTPUT) + "/preview_" + std::to_string(W) +
                                 "x" + std::to_string(H) + ".png",
                             size.w, size.h, level0);

    EXPECT_GT(spread(expected), 20.0) << "the map shows the dice";
    EXPECT_LT(meanDifference(level0, expected), 4.0) << "the picture is the small map";
    EXPECT_GT(meanDifference(upperRight, expected), 12.0)
        << "the map lies elsewhere than the upper-right part, so the test tells them apart";
}

INSTANTIATE_TEST_SUITE_P(BothShapes, PreviewWindow,
                         ::testing::Values(Shape{1280, 720}, Shape{720, 1280}),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
