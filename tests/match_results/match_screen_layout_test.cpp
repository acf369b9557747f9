// Where the match screen puts its dialogs, lists and controls, read from the layout in a wide
// and a tall window: the dialog stays over the field's view, apart from the side panel, the
// small map and the top bar; its buttons are large enough to hit; the found-word list stays
// in its frame; the zoom controls are on screen without the button panel; and nothing lies
// under the advert banner's strip. The banner shows on the match, setup and records screens.
#include "ads/mobile_ads.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "match/preview_picture.h"
#include "match_play.h"
#include "persistent/settings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using testing_support::GameApp;
using namespace results_test;

namespace {

constexpr float kSmallestButton = 48.0f;

struct Shape {
    int width;
    int height;
};
constexpr Shape kShapes[] = {{1280, 720}, {720, 1280}};

std::string shapeName(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

engine::UiRect rectOf(GameApp& m, const std::string& name) {
    engine::GameObject* o = m.find(name);
    if (o == nullptr || o->getComponent<engine::RectTransform>() == nullptr) {
        ADD_FAILURE() << "no rect " << name;
        return {};
    }
    return o->getComponent<engine::RectTransform>()->screenRect();
}

bool overlaps(const engine::UiRect& a, const engine::UiRect& b) {
    constexpr float e = 0.5f; // shared edges are no overlap
    return a.min.x + e < b.max().x && b.min.x + e < a.max().x && a.min.y + e < b.max().y &&
           b.min.y + e < a.max().y;
}

bool inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    constexpr float e = 0.5f;
    return inner.min.x + e >= outer.min.x && inner.min.y + e >= outer.min.y &&
           inner.max().x <= outer.max().x + e && inner.max().y <= outer.max().y + e;
}

engine::UiRect viewportOf(GameApp& m, const char* camera) {
    const glm::vec4 v = m.find(camera)->getComponent<engine::Camera>()->rect;
    const glm::vec2 screen(m.app().input().screenWidth(), m.app().input().screenHeight());
    return {glm::vec2(v.x, v.y) * screen, glm::vec2(v.z, v.w) * screen};
}

engine::UiRect bannerStrip(GameApp& m) {
    const glm::vec4 s =
        m.app().banner().pixelRect(m.app().input().screenWidth(), m.app().input().screenHeight());
    return {{s.x, s.y}, {s.z, s.w}};
}

/// The named rectangles do not overlap one another.
void expectApart(GameApp& m, const std::vector<std::pair<std::string, engine::UiRect>>& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(overlaps(rects[i].second, rects[j].second))
                << rects[i].first << " and " << rects[j].first;
        }
    }
    (void)m;
}

/// The square a turning square picture of `r` (drawn keeping its aspect) sweeps, at `scale`.
engine::UiRect turning(const engine::UiRect& r, float scale) {
    const float side = std::min(r.size.x, r.size.y) * scale * std::sqrt(2.0f);
    return {r.center() - glm::vec2(side * 0.5f), glm::vec2(side)};
}

/// The dialog over the field's view, apart from the panels, with its parts apart; the badge
/// pulses up to `badgeScale` and may turn.
void expectDialogApart(GameApp& m, const std::vector<std::string>& parts, glm::vec2 badgeScale) {
    const engine::UiRect dialog = rectOf(m, "svpanel");
    expectApart(m, {{"svpanel", dialog},
                    {"side_panel", rectOf(m, "side_panel")},
                    {"top_bar", rectOf(m, "top_bar")},
                    {"small map", viewportOf(m, "small_map_camera")}});
    EXPECT_TRUE(inside(dialog, viewportOf(m, "Main Camera"))) << "over the field's view";
    std::vector<std::pair<std::string, engine::UiRect>> shown;
    for (const std::string& part : parts) {
        engine::UiRect r = rectOf(m, part);
        if (part == "load_bar" || part == "save_im") {
            // At rest, then at its largest, turned any way.
            m.find(part)->transform().setLocalScale({1, 1, 1});
            m.find(part)->transform().setLocalEulerAngles({0, 0, 0});
            r = turning(rectOf(m, part),
                        part == "load_bar" ? std::max(badgeScale.x, badgeScale.y) : 1.0f);
        }
        EXPECT_TRUE(inside(r, dialog)) << part;
        shown.emplace_back(part, r);
    }
    expectApart(m, shown);
}

/// Nothing of the screen's canvas and, on the match screen, no camera view lies under the
/// banner's strip.
void expectBannerStripFree(GameApp& m, bool matchScreen) {
    const engine::UiRect strip = bannerStrip(m);
    ASSERT_GT(strip.size.y, 0.0f);
    for (engine::GameObject* o : m.app().world().all()) {
        auto* rt = o->getComponent<engine::RectTransform>();
        if (rt == nullptr || !o->activeInHierarchy() || o->getComponent<engine::Canvas>()) {
            continue;
        }
        const engine::UiRect r = rt->screenRect();
        if (r.size.x < 1.0f || r.size.y < 1.0f) {
            continue;
        }
        EXPECT_FALSE(overlaps(r, strip)) << o->name() << " lies under the banner";
    }
    if (matchScreen) {
        for (const char* camera : {"Main Camera", "small_map_camera"}) {
            EXPECT_FALSE(overlaps(viewportOf(m, camera), strip))
                << camera << "'s view lies under the banner";
        }
    }
}

TEST(MatchScreenLayout, DialogsListsAndControlsStayApartInBothShapes) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shapeName(shape));
        GameApp m;
        m.app().input().setScreenSize(shape.width, shape.height);
        ASSERT_TRUE(m.startQuickMatch("size=8,density=0.2,seed=7"));
        testing_support::runFrames(m.app(), 2);
        lexidice::Cmgr& c = m.loadedCmgr();

        // The zoom controls stand in the top bar with the other controls, the panel folded.
        const std::vector<std::string> bar = {"exit_btn", "replay_btn", "score",
                                              "blinker",  "timert",     "play_btn",
                                              "zoom_in",  "zoom_out",   "cur_player_cap"};
        std::vector<std::pair<std::string, engine::UiRect>> barRects;
        for (const std::string& name : bar) {
            barRects.emplace_back(name, rectOf(m, name));
            EXPECT_TRUE(inside(barRects.back().second, rectOf(m, "top_bar"))) << name;
        }
        expectApart(m, barRects);
        for (const char* zoom : {"zoom_in", "zoom_out"}) {
            EXPECT_TRUE(m.find(zoom)->activeInHierarchy()) << zoom;
            const engine::UiRect r = rectOf(m, zoom);
            EXPECT_GE(std::min(r.size.x, r.size.y), kSmallestButton) << zoom;
        }

        // All words but one found: the list scrolls inside its frame to the newest, clear of
        // the buttons below it.
        const auto laid = static_cast<std::size_t>(std::count_if(
            c.gs.lst.begin(), c.gs.lst.end(), [](const lexidice::Path& p) { return !p.isExtra; }));
        ASSERT_GE(laid, 8u);
        findWords(m, laid - 1);
        testing_support::runFrames(m.app(), 1);
        const engine::UiRect frame = rectOf(m, "wframe");
        const engine::UiRect list = rectOf(m, "wcontent");
        auto* scroll = m.find("wframe")->getComponent<engine::ScrollRect>();
        ASSERT_NE(scroll, nullptr) << "the frame clips and scrolls the list";
        ASSERT_EQ(scroll->content(), m.find("wcontent")->getComponent<engine::RectTransform>());
        EXPECT_GT(list.size.y, frame.size.y) << "more words than the frame holds";
        EXPECT_NEAR(list.min.y, frame.min.y, 0.5f) << "the newest words in sight";
        expectApart(m, {{"wframe", frame},
                        {"hint_btn", rectOf(m, "hint_btn")},
                        {"hint_cp", rectOf(m, "hint_cp")},
                        {"enter_btn", rectOf(m, "enter_btn")},
                        {"panel_btn", rectOf(m, "panel_btn")},
                        {"stats", rectOf(m, "stats")}});
        expectBannerStripFree(m, true);

        // The save question.
        c.LoadMMenu();
        ASSERT_TRUE(m.runUntil([&] { return c.isModal; }, 2));
        testing_support::runFrames(m.app(), 20);
        expectDialogApart(
            m,
            {"load_bar", "load_bar_text", "save_im", "save_ok_btn", "save_no_btn", "save_back_btn"},
            {1.5f, 1.5f});
        for (const char* button : {"save_ok_btn", "save_no_btn", "save_back_btn"}) {
            const engine::UiRect r = rectOf(m, button);
            EXPECT_GE(std::min(r.size.x, r.size.y), kSmallestButton) << button;
        }
        expectBannerStripFree(m, true);

        // The pause.
        m.click("save_back_btn");
        testing_support::runFrames(m.app(), 2);
        c.play_pause();
        testing_support::runFrames(m.app(), 20);
        expectDialogApart(m, {"load_bar", "load_bar_text"}, {1.35f, 1.25f});
        c.play_pause();
        testing_support::runFrames(m.app(), 2);

        // The match end.
        findAllWords(m);
        ASSERT_TRUE(c.isWin);
        testing_support::runFrames(m.app(), 20);
        ASSERT_EQ(m.text("load_bar_text"), "You are win!");
        expectDialogApart(m, {"load_bar", "load_bar_text"}, {1.5f, 1.5f});
    }
}

/// What each control Tab reaches measures on screen, by name.
std::map<std::string, engine::UiRect> stopRects(GameApp& m) {
    m.app().ui().layout();
    std::map<std::string, engine::UiRect> out;
    for (engine::GameObject* o : m.app().ui().keyFocus().stops()) {
        out[o->name()] = o->getComponent<engine::RectTransform>()->screenRect();
    }
    return out;
}

/// The match HUD in each state a player meets: the running match (the button panel shown), the
/// pause, the save question, the match end and the word list after it; what Tab reaches in each.
std::vector<std::map<std::string, engine::UiRect>> hudStates(GameApp& m, const Shape& shape,
                                                             int percent) {
    engine::setUiScalePercent(m.app().prefs(), percent);
    m.app().input().setScreenSize(shape.width, shape.height);
    if (!m.startQuickMatch("size=7,density=0.2,seed=5")) {
        ADD_FAILURE() << "no match";
        return {};
    }
    testing_support::runFrames(m.app(), 2);
    lexidice::Cmgr& c = m.loadedCmgr();
    std::vector<std::map<std::string, engine::UiRect>> states;
    c.buttonsShow();
    testing_support::runFrames(m.app(), 15);
    states.push_back(stopRects(m));
    c.play_pause();
    testing_support::runFrames(m.app(), 20);
    states.push_back(stopRects(m));
    c.play_pause();
    testing_support::runFrames(m.app(), 2);
    c.LoadMMenu();
    m.runUntil([&] { return c.isModal; }, 2);
    testing_support::runFrames(m.app(), 20);
    states.push_back(stopRects(m));
    m.click("save_back_btn");
    testing_support::runFrames(m.app(), 2);
    findAllWords(m);
    testing_support::runFrames(m.app(), 20);
    states.push_back(stopRects(m));
    m.click("wl_btn");
    testing_support::runFrames(m.app(), 5);
    states.push_back(stopRects(m));
    return states;
}

/// At 125 % and 150 % the HUD grows whole: each control Tab reaches in every state of the match
/// is larger than at 100 % (at 150 % by at least 1.4 times its area), in the window and apart
/// from the others; the field's view is clear of the grown bars and panels, and taps at the
/// field's corners land on the dice drawn there.
TEST(MatchScreenLayout, AtLargerTextSizesTheHudGrowsWholeAndTheFieldTakesWhatIsLeft) {
    struct Scale {
        int percent;
        float growth; ///< least area of a control against its 100 % area
    };
    constexpr Scale kScales[] = {{125, 1.1f}, {150, 1.4f}};
    for (const Shape& shape : kShapes) {
        std::vector<std::map<std::string, engine::UiRect>> design;
        {
            GameApp m;
            design = hudStates(m, shape, 100);
        }
        ASSERT_EQ(design.size(), 5u);
        for (const Scale& scale : kScales) {
            SCOPED_TRACE(shapeName(shape) + " at " + std::to_string(scale.percent) + " %");
            GameApp m;
            const auto grown = hudStates(m, shape, scale.percent);
            ASSERT_EQ(grown.size(), design.size());
            for (std::size_t state = 0; state < grown.size(); ++state) {
                SCOPED_TRACE("state " + std::to_string(state));
                std::vector<std::pair<std::string, engine::UiRect>> stops;
                for (const auto& [name, r] : grown[state]) {
                    const auto was = design[state].find(name);
                    ASSERT_NE(was, design[state].end()) << name;
                    // The lists keep their share of the window: their lines are texts and grow.
                    if (name != "wframe" && name != "wl_frame") {
                        EXPECT_GE(r.size.x * r.size.y,
                                  scale.growth * was->second.size.x * was->second.size.y)
                            << name;
                    }
                    EXPECT_TRUE(inside(r, {{0, 0}, {shape.width, shape.height}})) << name;
                    stops.emplace_back(name, r);
                }
                expectApart(m, stops);
            }
            // The view of the field is clear of the bars, the panels and the small map, with
            // the button panel folded and shown.
            GameApp play;
            engine::setUiScalePercent(play.app().prefs(), scale.percent);
            play.app().input().setScreenSize(shape.width, shape.height);
            ASSERT_TRUE(play.startQuickMatch("size=7,density=0.2,seed=5"));
            testing_support::runFrames(play.app(), 2);
            expectApart(play, {{"field", viewportOf(play, "Main Camera")},
                               {"side_panel", rectOf(play, "side_panel")},
                               {"top_bar", rectOf(play, "top_bar")},
                               {"small map", viewportOf(play, "small_map_camera")}});
            play.loadedCmgr().buttonsShow();
            testing_support::runFrames(play.app(), 15);
            EXPECT_FALSE(overlaps(viewportOf(play, "Main Camera"), rectOf(play, "GPP")));
            play.loadedCmgr().buttonsShow();
            testing_support::runFrames(play.app(), 15);
            // A tap on a corner die lights that die alone.
            lexidice::Cmgr& c = play.loadedCmgr();
            for (const char* die : {"c0_0", "c6_6", "c0_6", "c6_0"}) {
                SCOPED_TRACE(die);
                play.run(fmt::format(R"({{"tap": "{}"}})", die));
                testing_support::runFrames(play.app(), 2);
                EXPECT_EQ(c.word.size(), 1u);
                for (int i = 0; i < 7; ++i) {
                    for (int j = 0; j < 7; ++j) {
                        const std::string name = fmt::format("c{}_{}", i, j);
                        auto* light =
                            c.tfld->find(name)->child(7).gameObject().getComponent<engine::Light>();
                        EXPECT_EQ(light->intensity > 0.0f, name == die) << name;
                    }
                }
                play.run(R"({"key": "backspace"})");
                testing_support::runFrames(play.app(), 2);
            }
        }
    }
}

/// The match screen shows the banner over a strip its layout leaves free; the setup and
/// records screens hide it, whichever way they are reached.
TEST(BannerScreens, TheMatchScreenShowsTheBannerOverAFreeStripAndSetupAndRecordsHideIt) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        const char* quickMatch; ///< started instead of the commands when set
        bool shown;
    };
    const Case cases[] = {
        {"match screen, started at once", {}, "size=5,density=0.15,seed=7", true},
        {"setup screen, opened first", {R"({"load": "Scenes/spmenu"})"}, nullptr, false},
        {"setup screen from the menu",
         {R"({"load": "Scenes/menu"})", R"({"frames": 3})", R"({"load": "Scenes/spmenu"})"},
         nullptr,
         false},
        {"records screen from the menu",
         {R"({"load": "Scenes/menu"})", R"({"frames": 3})", R"({"load": "Scenes/achievements"})"},
         nullptr,
         false},
    };
    for (const Shape& shape : kShapes) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + shapeName(shape));
            GameApp m;
            m.app().input().setScreenSize(shape.width, shape.height);
            if (k.quickMatch != nullptr) {
                ASSERT_TRUE(m.startQuickMatch(k.quickMatch));
            }
            for (const std::string& command : k.commands) {
                m.run(command);
            }
            testing_support::runFrames(m.app(), 3);
            const auto& requests = lexidice::advertising(m.app()).requests();
            ASSERT_FALSE(requests.empty()) << "a banner is requested";
            EXPECT_EQ(requests.back().extra("npa"), std::optional<std::string>("1"));
            EXPECT_EQ(m.app().banner().visible, k.shown);
            if (k.shown) {
                expectBannerStripFree(m, true);
            }
        }
    }
}

TEST(BannerScreens, TheMenuHidesTheBannerTheMatchShowed) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=4,density=0.15,seed=7"));
    testing_support::runFrames(m.app(), 3);
    ASSERT_TRUE(m.app().banner().visible);
    m.run(R"({"load": "Scenes/menu"})");
    testing_support::runFrames(m.app(), 3);
    EXPECT_FALSE(m.app().banner().visible);
}

} // namespace
