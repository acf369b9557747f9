// The field as the cameras show it: the whole field at home at every size in wide and tall
// windows, and the zoom about the view's centre, stopping exactly at its bounds, from the
// controls and from the mouse wheel.
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game_app.h"
#include "match/cmgr.h"
#include "match/field_size.h"
#include "test_app.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

using namespace lexidice;

namespace {

constexpr float kDieHalf = 1.2f;

engine::Camera& camera(testing_support::GameApp& m, const char* name) {
    engine::GameObject* o = m.app().world().findIncludingInactive(name);
    if (o == nullptr || o->getComponent<engine::Camera>() == nullptr) {
        throw std::runtime_error(std::string("no camera ") + name);
    }
    return *o->getComponent<engine::Camera>();
}

/// The viewport point of every corner of every die's front, by die name.
template <typename F> void forEachFrontCorner(Cmgr& c, engine::Camera& cam, F f) {
    const float s = c.tfld->localScale().x;
    for (int i = 0; i < c.gs.sz; ++i) {
        for (int j = 0; j < c.gs.sz; ++j) {
            const std::string name = fmt::format("c{}_{}", i, j);
            engine::Transform* die = c.tfld->find(name);
            ASSERT_NE(die, nullptr) << name;
            for (float dx : {-kDieHalf, kDieHalf}) {
                for (float dy : {-kDieHalf, kDieHalf}) {
                    const glm::vec3 corner = die->position() + s * glm::vec3(dx, dy, -kDieHalf);
                    f(name, cam.worldToViewportPoint(corner));
                }
            }
        }
    }
}

void expectWholeFieldIn(testing_support::GameApp& m, const char* cameraName, const char* shape) {
    Cmgr& c = m.loadedCmgr();
    forEachFrontCorner(c, camera(m, cameraName), [&](const std::string& die, glm::vec3 v) {
        EXPECT_GT(v.z, 0.0f) << die;
        EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
            << cameraName << ", size " << c.gs.sz << " " << shape << ": " << die << " at " << v.x
            << ", " << v.y;
    });
}

/// The viewport point of a die's centre.
glm::vec2 centreInView(testing_support::GameApp& m, engine::Transform* die) {
    const glm::vec3 v = camera(m, "Main Camera").worldToViewportPoint(die->position());
    return {v.x, v.y};
}

std::string quick(int n) {
    return "size=" + std::to_string(n) + ",density=0.15,seed=7";
}

} // namespace

TEST(FieldView, HomeShowsTheWholeFieldAtEverySizeInBothWindowShapes) {
    for (int n = kSmallestField; n <= kLargestField; ++n) {
        testing_support::GameApp m;
        m.app().input().setScreenSize(1280, 720);
        ASSERT_TRUE(m.startQuickMatch(quick(n))) << n;
        testing_support::runFrames(m.app(), 2);
        expectWholeFieldIn(m, "Main Camera", "wide");
        expectWholeFieldIn(m, "small_map_camera", "wide");
        // The home position does not depend on the shape: a turned window still sees it all.
        m.app().input().setScreenSize(720, 1280);
        testing_support::runFrames(m.app(), 2);
        expectWholeFieldIn(m, "Main Camera", "tall");
        expectWholeFieldIn(m, "small_map_camera", "tall");
        m.loadedCmgr().viewCentrify();
        testing_support::runFrames(m.app(), 1);
        expectWholeFieldIn(m, "Main Camera", "tall, home again");
        Cmgr& c = m.loadedCmgr();
        if (n <= 8) {
            // Fields that fit from the planned positions keep them.
            EXPECT_EQ(c.main_cam_tf->position(), c.gs.mcam_vec) << n;
            EXPECT_EQ(c.map_cam_tf->position(), c.gs.smcam_vec) << n;
        }
    }
}

TEST(FieldView, ZoomKeepsTheViewsCentreAndStopsExactlyAtItsBounds) {
    testing_support::GameApp m;
    m.app().input().setScreenSize(1280, 720);
    ASSERT_TRUE(m.startQuickMatch(quick(12)));
    testing_support::runFrames(m.app(), 2);
    Cmgr& c = m.loadedCmgr();
    // The field grows and shrinks about the view's centre: every die's distance from the
    // centre of the view changes by the scale, its direction stays. (The dice's centres lie in
    // one plane across the view, so their offsets on screen scale as they do in the world.)
    engine::Transform* corner = c.tfld->find("c0_0");
    engine::Transform* middle = c.tfld->find("c6_6");
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(middle, nullptr);
    const glm::vec2 cornerBefore = centreInView(m, corner) - 0.5f;
    const glm::vec2 middleBefore = centreInView(m, middle) - 0.5f;
    const struct {
        bool in;
        float bound;
        float lightRange;
    } ways[] = {{true, 1.36f, 4.0f + 36 * 0.057f}, {false, 0.34f, 4.0f - 66 * 0.041f}};
    for (const auto& way : ways) {
        for (int i = 0; i < 150; ++i) {
            c.zoom(way.in);
        }
        c.zoomEnd();
        EXPECT_EQ(c.tfld->localScale(), glm::vec3(way.bound)) << "in " << way.in;
        for (const auto& [die, before] :
             {std::pair{corner, cornerBefore}, {middle, middleBefore}}) {
            const glm::vec2 after = centreInView(m, die) - 0.5f;
            EXPECT_NEAR(after.x, before.x * way.bound, 1e-4f)
                << die->gameObject().name() << " in " << way.in;
            EXPECT_NEAR(after.y, before.y * way.bound, 1e-4f)
                << die->gameObject().name() << " in " << way.in;
        }
        // Every die's light keeps in step with the dice: the far corner's as much as c0_0's.
        auto* light = c.tfld->find("c11_11")->child(7).gameObject().getComponent<engine::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_NEAR(light->range, way.lightRange, 1e-4f) << "in " << way.in;
    }
    // Back and forth between the bounds lands on them again, with no drift.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            c.zoom(true);
        }
        for (int i = 0; i < 80; ++i) {
            c.zoom(false);
        }
    }
    c.zoomEnd();
    EXPECT_EQ(c.tfld->localScale(), glm::vec3(0.34f));
    c.viewCentrify();
    EXPECT_EQ(c.tfld->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(c.tfld->position(), c.gs.fld_vec);
}

TEST(FieldView, TheMouseWheelOverTheFieldZoomsAndGivesTheInputBack) {
    testing_support::GameApp m;
    m.app().input().setScreenSize(1280, 720);
    ASSERT_TRUE(m.startQuickMatch(quick(5)));
    testing_support::runFrames(m.app(), 2);
    Cmgr& c = m.loadedCmgr();
    const glm::vec4 view = camera(m, "Main Camera").pixelRect();
    const glm::vec2 overField{view.x + view.z / 2, view.y + view.w / 2};
    m.app().input().setPointer(overField, false);
    m.app().input().addWheel(1.0f);
    testing_support::runFrames(m.app(), 1);
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, 1.04f);
    EXPECT_FALSE(c.isModal) << "the wheel gives the input back at once";
    EXPECT_FALSE(c.mcr->moveLocked());
    m.app().input().addWheel(-2.0f);
    testing_support::runFrames(m.app(), 1);
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, 0.96f);

    // Over the side panel the wheel does nothing; with a dialog up neither.
    m.app().input().setPointer({view.x + view.z + 40, view.y + 40}, false);
    m.app().input().addWheel(1.0f);
    testing_support::runFrames(m.app(), 1);
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, 0.96f);
    m.app().input().setPointer(overField, false);
    c.isModal = true;
    m.app().input().addWheel(1.0f);
    testing_support::runFrames(m.app(), 1);
    EXPECT_FLOAT_EQ(c.tfld->localScale().x, 0.96f);
    EXPECT_TRUE(c.isModal) << "the dialog keeps the input";
    c.isModal = false;

    // A wheel turn while a zoom control is held leaves the control's locks in place.
    c.zoom(true);
    m.app().input().addWheel(1.0f);
    testing_support::runFrames(m.app(), 1);
    EXPECT_TRUE(c.isModal);
    EXPECT_TRUE(c.mcr->moveLocked());
    c.zoomEnd();
    EXPECT_FALSE(c.isModal);
}
