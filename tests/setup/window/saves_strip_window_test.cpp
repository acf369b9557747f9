// The saved-games strip drawn in a real (hidden) window, as the player reads it: at every
// text size and in both shapes each caption's date stays inside its entry, and two neighbours
// stand clearly apart rather than reading as one line.
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "game_app.h"
#include "match/state_file.h"
#include "render/window_backend.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// The columns of the band x0 … x0 + w of screen rows y0 … y0 + h that hold some of the
/// captions' light ink (the strip behind them is dark).
std::vector<bool> inkColumns(engine::App& app, int x0, int y0, int w, int h) {
    const std::vector<std::uint8_t> rgb = app.services().readScreenPixels(x0, y0, w, h);
    std::vector<bool> ink(static_cast<size_t>(w), false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            if (rgb[at] + rgb[at + 1] + rgb[at + 2] > 3 * 150) {
                ink[static_cast<size_t>(x)] = true;
            }
        }
    }
    return ink;
}

/// The first and last inked column in [from, to), or {-1, -1}.
std::pair<int, int> inkSpan(const std::vector<bool>& ink, int from, int to) {
    std::pair<int, int> span{-1, -1};
    for (int x = std::max(from, 0); x < std::min(to, static_cast<int>(ink.size())); ++x) {
        if (ink[static_cast<size_t>(x)]) {
            span.first = span.first < 0 ? x : span.first;
            span.second = x;
        }
    }
    return span;
}

/// The narrowest run of blank columns between two inked ones in [from, to]: the room the
/// text's size leaves between two of its letters.
int narrowestGap(const std::vector<bool>& ink, int from, int to) {
    int narrowest = to - from;
    int run = 0;
    for (int x = from + 1; x <= to; ++x) {
        if (ink[static_cast<size_t>(x)]) {
            narrowest = run > 0 ? std::min(narrowest, run) : narrowest;
            run = 0;
        } else {
            ++run;
        }
    }
    return narrowest;
}

struct Case {
    int percent;
    int width;
    int height;
};

class SavesStripWindow : public ::testing::TestWithParam<Case> {};

TEST_P(SavesStripWindow, EachCaptionStaysInItsEntryAndNeighboursStandClearlyApart) {
    const Case c = GetParam();
    testing_support::TempDir dir;
    for (int day = 1; day <= 3; ++day) {
        lexidice::GameState gs;
        gs.sz = 3;
        gs.isBack = lexidice::MdArray<bool, 2>({3, 3}, false);
        gs.sym = lexidice::MdArray<char16_t, 3>({3, 3, 6}, u'A');
        const std::string name = "2024-05-0" + std::to_string(day) + " 10 00 00_savegame.bin";
        ASSERT_EQ(lexidice::writeStateFile(dir.path() / name, gs), "");
    }
    testing_support::GameApp m(dir.path());
    render::WindowOptions options;
    options.hidden = true;
    options.width = c.width;
    options.height = c.height;
    std::string error;
    auto window = render::WindowBackend::open(m.app(), options, &error);
    if (!window) {
        GTEST_SKIP() << "no display: " << error;
    }
    engine::setUiScalePercent(m.app().prefs(), c.percent);
    m.run(R"({"load": "Scenes/spmenu"})");
    m.run(R"({"frames": 3})");
    m.run(R"({"click": "load_btn"})");
    m.run(R"({"frames": 20})");
    m.app().ui().layout();
    const auto rectOf = [&](const std::string& name) {
        engine::GameObject* o = m.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o == nullptr ? engine::UiRect{}
                            : o->getComponent<engine::RectTransform>()->screenRect();
    };
    // Entry 1 starts inside the strip in both shapes, so the first two captions' meeting shows.
    const engine::UiRect strip = rectOf("lg_scroll");
    const engine::UiRect first = rectOf("im_0");
    const engine::UiRect second = rectOf("im_1");
    const engine::UiRect caption = rectOf("sg_0");
    ASSERT_LT(second.min.x + 10.0f, strip.max().x);
    const int x0 = static_cast<int>(std::ceil(first.min.x));
    const int split = static_cast<int>(std::lround(second.min.x)) - x0;
    const int end = static_cast<int>(std::floor(std::min(second.max().x, strip.max().x))) - x0;
    const std::vector<bool> ink =
        inkColumns(m.app(), x0, static_cast<int>(std::ceil(caption.min.y)), end,
                   static_cast<int>(caption.size.y) - 1);
    const auto [left, right] = inkSpan(ink, 0, split);
    const auto [next, nextEnd] = inkSpan(ink, split, end);
    ASSERT_GE(left, 0) << "caption 0 is drawn";
    ASSERT_GE(next, 0) << "caption 1 is drawn";
    EXPECT_GT(left, 0) << "caption 0 starts inside its entry";
    EXPECT_LT(right, split - 1) << "caption 0 ends inside its entry";
    EXPECT_GT(next, split) << "caption 1 starts inside its entry";
    // Blank columns between the two dates: more than between two letters of one, by far.
    const int between = next - right - 1;
    const int letters = narrowestGap(ink, left, right);
    EXPECT_GE(between, 2 * letters)
        << "between the dates " << between << ", between letters " << letters;
}

INSTANTIATE_TEST_SUITE_P(TextSizesAndShapes, SavesStripWindow,
                         ::testing::Values(Case{100, 1280, 720}, Case{100, 720, 1280},
                                           Case{150, 1280, 720}, Case{150, 720, 1280}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::to_string(param.param.percent) + "pc_" +
                                    std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
