// The match screen in wide and tall windows: where the views and panels go, and that the
// main camera shows the whole field at its home position whatever the window's shape.
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game_app.h"
#include "match/match_layout.h"
#include "test_app.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

using namespace lexidice;

namespace {

// Distance in world units from a die's centre to the tested corners along each axis, so the box
// checked is 2.4 wide.
constexpr float kDieHalf = 1.2f;

// Dividing by 360 instead of 180 halves the angle while converting it to radians: 60 degrees gives
// tan(30°), about 0.577.
float tanHalf(float degrees) {
    return std::tan(degrees * std::numbers::pi_v<float> / 360.0f);
}

// Throws when the object or its component is missing, so callers can use the reference without a
// check of their own. Inactive objects are found too.
engine::Camera& camera(testing_support::GameApp& m, const char* name) {
    engine::GameObject* o = m.app().world().findIncludingInactive(name);
    if (o == nullptr || o->getComponent<engine::Camera>() == nullptr) {
        throw std::runtime_error(std::string("no camera ") + name);
    }
    return *o->getComponent<engine::Camera>();
}

engine::RectTransform& rectOf(testing_support::GameApp& m, const char* name) {
    engine::GameObject* o = m.app().world().findIncludingInactive(name);
    if (o == nullptr || o->getComponent<engine::RectTransform>() == nullptr) {
        throw std::runtime_error(std::string("no rect ") + name);
    }
    return *o->getComponent<engine::RectTransform>();
}

/// Every corner of every die's front lies inside the main camera's view.
void expectWholeFieldInView(testing_support::GameApp& m, int n) {
    engine::Camera& cam = camera(m, "Main Camera");
    Cmgr& c = m.loadedCmgr();
    ASSERT_NE(c.tfld, nullptr);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const std::string name = fmt::format("c{}_{}", i, j);
            engine::Transform* die = c.tfld->find(name);
            ASSERT_NE(die, nullptr) << name;
            for (float dx : {-kDieHalf, kDieHalf}) {
                for (float dy : {-kDieHalf, kDieHalf}) {
                    // Viewport coordinates run from 0 to 1 across the camera's own rect, not the
                    // window. The corners are taken on the die's low-z face.
                    const glm::vec3 v =
                        cam.worldToViewportPoint(die->position() + glm::vec3(dx, dy, -kDieHalf));
                    // The depth is checked apart from x and y because a point behind the camera
                    // can still project into the 0 to 1 range.
                    EXPECT_GT(v.z, 0.0f) << name;
                    EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                        << name << " at " << v.x << ", " << v.y << " (size " << n << ")";
                }
            }
        }
    }
}

// Rects are x, y, width and height. The margin keeps rects that share an edge from counting as
// overlapping: a view ending at x = 0.75 and a map starting there fail the test 0.7501 < 0.75, so
// the answer is false.
bool overlaps(const glm::vec4& a, const glm::vec4& b) {
    constexpr float e = 1e-4f;
    return a.x + e < b.x + b.z && b.x + e < a.x + a.z && a.y + e < b.y + b.w && b.y + e < a.y + a.w;
}

/// A viewport of the match screen's layout as the screen shows it: the layout keeps the
/// banner's strip free.
glm::vec4 onScreen(testing_support::GameApp& m, const glm::vec4& viewport) {
    return intoBand(viewport, layoutBand(m.app(), true));
}

// Turns the two anchor corners into the x, y, width, height form that overlaps takes: corners
// (0.75, 0) and (1, 0.55) become (0.75, 0, 0.25, 0.55).
glm::vec4 anchorRect(const engine::RectTransform& rt) {
    return {rt.anchorMin.x, rt.anchorMin.y, rt.anchorMax.x - rt.anchorMin.x,
            rt.anchorMax.y - rt.anchorMin.y};
}

} // namespace

TEST(FieldOfViewToFit, KeepsTheAngleOnTheNarrowerSide) {
    EXPECT_FLOAT_EQ(fieldOfViewToFit(60.0f, 1.514f), 60.0f);
    EXPECT_FLOAT_EQ(fieldOfViewToFit(60.0f, 1.0f), 60.0f);
    for (float aspect : {0.9f, 0.5625f, 0.3f}) {
        // At an aspect of 0.5625 the half-angle's tangent grows from 0.577 to 0.577 / 0.5625 =
        // 1.026, which makes the vertical angle about 91.5 degrees.
        const float v = fieldOfViewToFit(60.0f, aspect);
        EXPECT_GT(v, 60.0f);
        // The horizontal angle of the tall view is the wide view's vertical one.
        EXPECT_NEAR(tanHalf(v) * aspect, tanHalf(60.0f), 1e-5f) << aspect;
    }
    // A zero aspect has to give the angle back unchanged, since the widening divides by the
    // aspect.
    EXPECT_FLOAT_EQ(fieldOfViewToFit(60.0f, 0.0f), 60.0f);
}

TEST(MatchLayoutRules, WideWindowsKeepTheScreenFilesLayout) {
    EXPECT_EQ(screenShapeOf({1280, 720}), ScreenShape::Landscape);
    // A square window counts as landscape; portrait starts where the height exceeds the width.
    EXPECT_EQ(screenShapeOf({800, 800}), ScreenShape::Landscape);
    EXPECT_EQ(screenShapeOf({720, 1280}), ScreenShape::Portrait);
    EXPECT_EQ(mainViewport(ScreenShape::Landscape, false), glm::vec4(0, 0, 0.75f, 0.88f));
    EXPECT_EQ(mainViewport(ScreenShape::Landscape, true), glm::vec4(0, 0.09f, 0.75f, 0.88f));
    const glm::vec4 map{0.75f, 0.55f, 0.25f, 0.33f};
    EXPECT_EQ(mapViewport(ScreenShape::Landscape, map), map);
    // Anchors are two corners, unlike the viewports above: the third number is the right edge at
    // 1, not a width.
    const glm::vec4 side{0.75f, 0, 1, 0.55f};
    EXPECT_EQ(sidePanelAnchors(ScreenShape::Landscape, side), side);
}

TEST(MatchLayoutRules, TallWindowsStackTheViewsWithoutOverlap) {
    // The zero rects passed in carry no layout, so the checks below rest on what the portrait
    // rules supply themselves.
    const glm::vec4 map = mapViewport(ScreenShape::Portrait, {});
    const glm::vec4 a = sidePanelAnchors(ScreenShape::Portrait, {});
    // The last two anchor numbers are the upper corner, so the lower corner is subtracted to get a
    // size that overlaps can use.
    const glm::vec4 side{a.x, a.y, a.z - a.x, a.w - a.y};
    for (bool shown : {false, true}) {
        const glm::vec4 view = mainViewport(ScreenShape::Portrait, shown);
        EXPECT_FLOAT_EQ(view.z, 1.0f) << "the field takes the whole width";
        EXPECT_FALSE(overlaps(view, map));
        EXPECT_FALSE(overlaps(view, side));
        EXPECT_LE(view.y + view.w, 0.88f) << "below the top bar";
    }
    EXPECT_FALSE(overlaps(map, side));
    EXPECT_GT(mainViewport(ScreenShape::Portrait, true).y, 0.0f) << "clear of the shown panel";
}

TEST(MatchLayout, WideWindowShowsTheWholeEightField) {
    testing_support::GameApp m;
    // The size is set before the match starts, so the screen is laid out for this shape from the
    // beginning; FollowsTheWindowWhenItTurns covers a later change.
    m.app().input().setScreenSize(1280, 720);
    ASSERT_TRUE(m.startQuickMatch("size=8,density=0.15,seed=7"));
    testing_support::runFrames(m.app(), 2);
    engine::Camera& cam = camera(m, "Main Camera");
    EXPECT_EQ(cam.rect, onScreen(m, {0, 0, 0.75f, 0.88f}));
    // The view is wider than tall in this window, so the base angle comes through without
    // widening.
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60.0f);
    EXPECT_EQ(camera(m, "small_map_camera").rect, onScreen(m, {0.75f, 0.55f, 0.25f, 0.33f}));
    // Panel anchors are compared as they stand, while camera rects already include the band and
    // need onScreen on the expected side.
    EXPECT_EQ(rectOf(m, "side_panel").anchorMin, glm::vec2(0.75f, 0));
    expectWholeFieldInView(m, 8);
}

TEST(MatchLayout, TallWindowShowsTheWholeFieldAtEverySmallSize) {
    for (int n : {3, 5, 8}) {
        // A new app for each size keeps the camera and field of one round out of the next.
        testing_support::GameApp m;
        m.app().input().setScreenSize(720, 1280);
        ASSERT_TRUE(m.startQuickMatch("size=" + std::to_string(n) + ",density=0.15,seed=7")) << n;
        testing_support::runFrames(m.app(), 2);
        engine::Camera& cam = camera(m, "Main Camera");
        EXPECT_EQ(cam.rect, onScreen(m, mainViewport(ScreenShape::Portrait, false)));
        expectWholeFieldInView(m, n);
        // The panel and the small map sit beside each other, clear of the field's view.
        const glm::vec4 side = onScreen(m, anchorRect(rectOf(m, "side_panel")));
        EXPECT_FALSE(overlaps(cam.rect, side));
        EXPECT_FALSE(overlaps(cam.rect, camera(m, "small_map_camera").rect));
        // The home view is still the one the field preparation worked out.
        EXPECT_EQ(m.loadedCmgr().main_cam_tf->position(), m.loadedCmgr().gs.mcam_vec);
    }
}

TEST(MatchLayout, NarrowTallWindowWidensTheAngleAndStillFits) {
    testing_support::GameApp m;
    m.app().input().setScreenSize(540, 1280);
    ASSERT_TRUE(m.startQuickMatch("size=8,density=0.15,seed=7"));
    testing_support::runFrames(m.app(), 2);
    engine::Camera& cam = camera(m, "Main Camera");
    // Guards the next check: at an aspect of 1 or more fieldOfViewToFit would return 60 and the
    // widening would go untested.
    EXPECT_LT(cam.aspect(), 1.0f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, fieldOfViewToFit(60.0f, cam.aspect()));
    expectWholeFieldInView(m, 8);
}

TEST(MatchLayout, ButtonPanelKeepsTheFieldInViewInATallWindow) {
    testing_support::GameApp m;
    m.app().input().setScreenSize(720, 1280);
    ASSERT_TRUE(m.startQuickMatch("size=8,density=0.15,seed=7"));
    testing_support::runFrames(m.app(), 2);
    Cmgr& c = m.loadedCmgr();
    // The same call toggles the panel: this one shows it and raises the field's view, and the
    // second one below hides it and must bring back the first viewport.
    c.buttonsShow();
    testing_support::runFrames(m.app(), 15);
    EXPECT_EQ(camera(m, "Main Camera").rect,
              onScreen(m, mainViewport(ScreenShape::Portrait, true)));
    expectWholeFieldInView(m, 8);
    c.buttonsShow();
    testing_support::runFrames(m.app(), 15);
    EXPECT_EQ(camera(m, "Main Camera").rect,
              onScreen(m, mainViewport(ScreenShape::Portrait, false)));
}

TEST(MatchLayout, FollowsTheWindowWhenItTurns) {
    testing_support::GameApp m;
    m.app().input().setScreenSize(1280, 720);
    ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15,seed=7"));
    testing_support::runFrames(m.app(), 2);
    // The window turns in the middle of a match, and a single frame must be enough for the views
    // and anchors to follow.
    m.app().input().setScreenSize(720, 1280);
    testing_support::runFrames(m.app(), 1);
    EXPECT_EQ(camera(m, "Main Camera").rect,
              onScreen(m, mainViewport(ScreenShape::Portrait, false)));
    EXPECT_EQ(rectOf(m, "GPP").anchorMin, glm::vec2(1, 0));
    expectWholeFieldInView(m, 5);
    // Turning back must give the landscape numbers exactly, so the layout can't derive them from
    // the portrait values it has just applied.
    m.app().input().setScreenSize(1280, 720);
    testing_support::runFrames(m.app(), 1);
    EXPECT_EQ(camera(m, "Main Camera").rect, onScreen(m, {0, 0, 0.75f, 0.88f}));
    EXPECT_EQ(camera(m, "small_map_camera").rect, onScreen(m, {0.75f, 0.55f, 0.25f, 0.33f}));
    EXPECT_EQ(rectOf(m, "side_panel").anchorMin, glm::vec2(0.75f, 0));
    EXPECT_EQ(rectOf(m, "GPP").anchorMin, glm::vec2(0.75f, 0));
}

TEST(MatchScreen, DiceAtRestAreDarkAndOnlyTheirLightsGlow) {
    testing_support::GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15,seed=7"));
    testing_support::runFrames(m.app(), 2);
    Cmgr& c = m.loadedCmgr();
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            engine::Transform* die = c.tfld->find(fmt::format("c{}_{}", i, j));
            ASSERT_NE(die, nullptr);
            // The light is reached by position, as the die's eighth child, so reordering the
            // children of the die prefab breaks this lookup.
            auto* light = die->child(7).gameObject().getComponent<engine::Light>();
            ASSERT_NE(light, nullptr);
            EXPECT_FLOAT_EQ(light->intensity, 0.0f);
        }
    }
    // The fill light over the field lights it without the glow of a lit die (alpha 0).
    auto* fill =
        m.app().world().findIncludingInactive("field_light")->getComponent<engine::Light>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->color.a, 0.0f);
}

TEST(MatchScreen, SinglePlayerShowsNoStandingsPlace) {
    testing_support::GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=5,density=0.15,seed=7"));
    // No frame runs between this call and the check, so the label has to be empty as soon as
    // getStat returns.
    m.loadedCmgr().getStat();
    EXPECT_EQ(m.text("pretend_pos"), "");
}
