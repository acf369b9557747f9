/*
 * Checks how cameras map between world and screen, and how they are ordered and chosen. Points go
 * to pixels and back as rays, and the results are compared with the view and projection matrices,
 * so picking and drawing must agree. One test sends those rays through the physics to pick dice in
 * a small map that covers part of the screen. The rest cover render targets, depth order and the
 * choice of the main camera.
 */
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/camera.h"
#include "engine/scene/physics.h"
#include "test_app.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kSpacing = 2.6f;

class CameraTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    App app{testing_support::testOptions(dir.path())};

    // Places and turns the object before the camera is added, so each test states a whole pose in
    // one call.
    Camera& camera(const std::string& name, const glm::vec3& at, const glm::vec3& euler = {}) {
        GameObject& o = app.world().create(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
    /// A 3x3 field of dice "c<row>_<column>" at (2.6 column, -2.6 row, 0).
    void makeField() {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                GameObject& die = app.world().create(fmt::format("c{}_{}", i, j));
                die.transform().setPosition({kSpacing * j, -kSpacing * i, 0.0f});
                die.addComponent<BoxCollider>().size = glm::vec3(2.0f);
            }
        }
    }
    // Returns the name of the first die that the pixel's ray meets, or "miss", so that a failed
    // case prints readable names.
    std::string pick(const Camera& cam, const glm::vec2& pixel) {
        auto hit = app.physics().raycast(cam.screenPointToRay(pixel), Physics::kInfinity, 5u);
        return hit ? hit->object->name() : "miss";
    }
};

} // namespace

TEST_F(CameraTest, SmallMapViewportPicksTheDieUnderThePixel) {
    app.input().setScreenSize(800, 800);
    makeField();
    // The map fills the upper-right quarter; from 20 units in front of the
    // middle die its view spans exactly one spacing each way at the dice' faces.
    Camera& map = camera("small_map_camera", {kSpacing, -kSpacing, -20.0f});
    map.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    // The dice' front faces are at z = -1, which is 19 from the camera at z = -20. Half the angle
    // has the tangent 2.6 / 19, so the view reaches 2.6 to each side there.
    map.fieldOfView = glm::degrees(2.0f * std::atan(kSpacing / 19.0f));
    EXPECT_EQ(map.pixelRect(), glm::vec4(400, 400, 400, 400));

    struct Case {
        glm::vec2 pixel;
        const char* die;
    };
    // The corner pixels lie half a pixel inside the map. At 799.5 the ray is about 2.59 right of
    // the centre, which is x = 5.19, almost the middle of the die at 5.2. At 100 it would be 6.5
    // to the left, at x = -3.9, beyond the field's edge at -1.
    const Case cases[] = {
        {{600, 600}, "c1_1"},       // centre of the map
        {{799.5f, 799.5f}, "c0_2"}, // its upper-right corner: up a row, right a column
        {{400.5f, 400.5f}, "c2_0"}, // its lower-left corner
        {{400.5f, 799.5f}, "c0_0"}, // its upper-left corner
        {{100, 100}, "miss"},       // outside the map the ray runs on, off the field
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pick(map, c.pixel), c.die) << c.pixel.x << "," << c.pixel.y;
    }
    EXPECT_TRUE(map.pixelInside({600, 600}));
    EXPECT_FALSE(map.pixelInside({100, 100}));
}

TEST_F(CameraTest, LooksAlongPlusZWithXRightAndYUp) {
    Camera& cam = camera("Main Camera", {0, 0, 0});
    // The result's x and y are pixels and its z is the depth in world units. The point is straight
    // ahead, so it lands in the middle of the 1280 by 720 screen.
    const glm::vec3 centre = cam.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const glm::vec3 upRight = cam.worldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 640.0f);
    EXPECT_GT(upRight.y, 360.0f);
    // A point behind the camera is told by its negative depth; its pixel alone would not show it.
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -10}).z, 0.0f);
    // Turned a quarter about y, the camera looks along +x.
    cam.transform().setEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam.screenPointToRay({640, 360}).direction.x, 1.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointAndRayAreInversesAndMatchTheProjection) {
    struct Pose {
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec4 rect;
        bool orthographic;
    };
    // Mixes the whole screen, partial viewports, turned cameras and an orthographic one, so a
    // formula that ignores the viewport's offset or assumes perspective fails in some pose.
    const Pose poses[] = {
        {{0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, false},
        {{3, -2, -15}, {10, 30, 5}, {0.75f, 0.7f, 0.25f, 0.3f}, false},
        {{0, 0.09f, -9}, {0, 0, 0}, {0, 0.09f, 0.75f, 0.88f}, false},
        {{1, 2, -12}, {-20, 20, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
    };
    const glm::vec3 points[] = {{0, 0, 0}, {2.6f, -5.2f, 1}, {-3, 4, 6}};
    for (const auto& pose : poses) {
        Camera& cam = camera("cam", pose.position, pose.euler);
        cam.rect = pose.rect;
        cam.orthographic = pose.orthographic;
        const glm::mat4 viewProjection = cam.projectionMatrix() * cam.viewMatrix();
        const glm::vec4 r = cam.pixelRect();
        for (const auto& p : points) {
            const glm::vec3 s = cam.worldToScreenPoint(p);
            ASSERT_GT(s.z, cam.nearClipPlane) << "every point is in front of every pose";
            const Ray ray = cam.screenPointToRay({s.x, s.y});
            // The point on the ray nearest to p, found by projecting onto the direction. It equals
            // p only if the ray passes through p and its direction has length 1, so both are
            // tested.
            const glm::vec3 along =
                ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
            EXPECT_LT(glm::length(along - p), 1e-3f) << pose.euler.y;
            // Depth is measured along the camera's forward axis, not as the straight distance to
            // the point. The two differ for points off the centre.
            EXPECT_NEAR(s.z, glm::dot(p - pose.position, cam.transform().forward()), 1e-3f);
            // The renderer draws with the matrices: the same point lands on the same pixel.
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            // Dividing by w gives coordinates from -1 to 1 across the viewport. Below, -1 maps to
            // its left or bottom edge and 1 to the opposite one: (ndc + 1) / 2 of the size, added
            // to the corner.
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            EXPECT_NEAR(r.x + (ndc.x + 1) * 0.5f * r.z, s.x, 1e-2f);
            EXPECT_NEAR(r.y + (ndc.y + 1) * 0.5f * r.w, s.y, 1e-2f);
        }
        // Each pose gets its own camera, removed here so that none is left for the next round.
        app.world().destroy(cam.gameObject());
    }
}

TEST_F(CameraTest, TargetTextureIsTheScreenOfItsCamera) {
    Camera& cam = camera("small_map_camera", {0, 0, -10});
    cam.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    cam.targetTexture = std::make_shared<RenderTexture>(320, 216);
    // The fractions now apply to the 320 by 216 texture, so half of each is 160 and 108. After the
    // reset they apply to the 1280 by 720 screen again.
    EXPECT_EQ(cam.pixelRect(), glm::vec4(160, 108, 160, 108));
    cam.targetTexture.reset();
    EXPECT_EQ(cam.pixelRect(), glm::vec4(640, 360, 640, 360));
}

TEST_F(CameraTest, AllCamerasInDepthOrderAndTheMainOne) {
    Camera& map = camera("small_map_camera", {});
    map.depth = 1;
    Camera& ui = camera("ui", {});
    ui.depth = -1;
    Camera& hidden = camera("hidden", {});
    hidden.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(app), &ui); // nothing tagged: the first in draw order
    Camera& main = camera("Main Camera", {});
    main.gameObject().setTag("MainCamera");
    const auto all = Camera::allCameras(app);
    // Four cameras exist, but the one on the inactive object is left out.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &ui);
    // The main camera was created last and its depth was not set, yet it comes between -1 and 1:
    // order follows depth, not creation.
    EXPECT_EQ(all[1], &main);
    EXPECT_EQ(all[2], &map);
    EXPECT_EQ(Camera::main(app), &main);
    main.setEnabled(false);
    // The tag does not help a disabled camera; the choice falls back to the first in draw order.
    EXPECT_EQ(Camera::main(app), &ui);
}
