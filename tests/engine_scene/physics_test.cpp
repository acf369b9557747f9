#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/physics.h"
#include "test_app.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    App app{testing_support::testOptions(dir.path())};

    GameObject& box(const std::string& name, const glm::vec3& at, int layer = 0,
                    const glm::vec3& size = glm::vec3(2.0f)) {
        GameObject& o = app.world().create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    std::string hitName(const Ray& ray, std::uint32_t mask = Physics::kDefaultRaycastLayers,
                        float maxDistance = Physics::kInfinity) {
        auto hit = app.physics().raycast(ray, maxDistance, mask);
        return hit ? hit->object->name() : "";
    }
};

const Ray kForward{{0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}};

} // namespace

TEST_F(PhysicsTest, NearestOfSeveralBoxesWithPointAndDistance) {
    box("far", {0, 0, 10});
    box("near", {0, 0, 0});
    box("aside", {5, 0, -10});
    auto hit = app.physics().raycast(kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_NEAR(hit->distance, 19.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    // A direction that is not unit length still measures distance in world units.
    hit = app.physics().raycast(Ray{kForward.origin, {0, 0, 7}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.0f, 1e-4f);
    EXPECT_EQ(hitName(kForward, Physics::kAllLayers, 18.5f), "");
}

TEST_F(PhysicsTest, LayerMaskSkipsTheNearerBox) {
    box("near", {0, 0, 0}, 1);
    box("far", {0, 0, 10}, 2);
    EXPECT_EQ(hitName(kForward, Physics::kAllLayers), "near");
    EXPECT_EQ(hitName(kForward, 5u), "far"); // layers 0 and 2
    EXPECT_EQ(hitName(kForward, 1u), "");
    // The default mask leaves out the ignore-raycast layer.
    GameObject& n = *app.world().find("near");
    n.setLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(hitName(kForward), "");
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesAreHitInTheirOwnFrame) {
    // A thin slab 4 wide, 0.2 high: turned 90 degrees about z it stands upright.
    GameObject& slab = box("slab", {0, 0, 0}, 0, {4.0f, 0.2f, 0.2f});
    const Ray high{{0.0f, 1.5f, -20.0f}, {0, 0, 1}};
    EXPECT_EQ(hitName(high), "");
    slab.transform().setEulerAngles({0, 0, 90});
    EXPECT_EQ(hitName(high), "slab");
    const Ray wide{{1.5f, 0.0f, -20.0f}, {0, 0, 1}};
    EXPECT_EQ(hitName(wide), "");
    // A box turned 45 degrees about y is entered at its edge, sqrt(2) in front of the centre.
    GameObject& diamond = box("diamond", {0, 0, 0});
    slab.setActive(false);
    diamond.transform().setEulerAngles({0, 45, 0});
    auto hit = app.physics().raycast(kForward);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -std::sqrt(2.0f), 1e-4f);
    // Scale and centre come from the object and its parent.
    GameObject& parent = app.world().create("Field");
    parent.transform().setLocalScale(glm::vec3(2.0f));
    diamond.transform().setParent(&parent.transform(), false);
    diamond.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    diamond.getComponent<BoxCollider>()->center = {0, 0, -1};
    hit = app.physics().raycast(kForward);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -4.0f, 1e-4f); // centre -2 world, half depth 2
}

TEST_F(PhysicsTest, InactiveDisabledDestroyedAndEnclosingCollidersAreIgnored) {
    GameObject& parent = app.world().create("Field");
    GameObject& hidden = box("hidden", {0, 0, -6});
    hidden.transform().setParent(&parent.transform());
    GameObject& off = box("off", {0, 0, -3});
    GameObject& gone = box("gone", {0, 0, 0});
    box("back", {0, 0, 10});
    off.getComponent<BoxCollider>()->setEnabled(false);
    parent.setActive(false);
    app.world().destroy(gone);
    EXPECT_EQ(hitName(kForward), "back");
    // A ray that starts inside a box does not hit that box.
    EXPECT_EQ(hitName(Ray{{0, 0, 10}, {0, 0, 1}}), "");
    EXPECT_EQ(hitName(Ray{{0, 0, 0}, {0, 0, 0}}), "");
}
