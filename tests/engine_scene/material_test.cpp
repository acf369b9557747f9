/*
 * Exercises materials at two levels: the library, which turns asset files into shared materials,
 * and mesh renderers, which point at those or at an instance of their own. The fixture writes two
 * JSON files in its constructor, after the app exists and before a test asks for them by name.
 * Reading through `sharedMaterial()` leaves the sharing intact, while the first `material()` call
 * on a slot swaps in a private copy. The tests then change colours on one side and look at the
 * other.
 */
#include "engine/game_object.h"
#include "engine/scene/material_library.h"
#include "engine/scene/mesh_renderer.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MaterialTest : public SceneFixture, public ::testing::Test {
protected:
    MaterialTest() {
        writeAsset("Materials/mat_A.json",
                   R"({"name":"mat_A","color":[0.2,0.4,0.6,1],"texture":"Textures/letter_A"})");
        writeAsset("Materials/border.json", R"({"color":[1,1,1]})");
    }
    // Each call makes a new object, so two calls with the same material name give two renderers
    // that share one material.
    MeshRenderer& renderer(const std::string& name, const std::string& material) {
        auto& r = app.world().create(name).addComponent<MeshRenderer>();
        r.setSharedMaterial(app.materials().get(material));
        return r;
    }
};

const glm::vec4 kRed{1, 0, 0, 1};

} // namespace

TEST_F(MaterialTest, LibraryLoadsFilesOnceAndReportsMissingOnes) {
    auto a = app.materials().get("Materials/mat_A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "mat_A");
    EXPECT_EQ(a->name[4], 'A');
    EXPECT_EQ(a->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(a->getColor("_Color"), a->color());
    EXPECT_EQ(a->textureName, "Textures/letter_A");
    // The same pointer comes back, so a change made through one handle is seen through the others.
    EXPECT_EQ(app.materials().get("Materials/mat_A"), a);
    auto border = app.materials().get("Materials/border");
    ASSERT_TRUE(border);
    EXPECT_EQ(border->name, "border"); // named after its file when the file gives no name
    EXPECT_EQ(app.materials().get("Materials/no_such_material"), nullptr);
    EXPECT_TRUE(app.log().contains("Materials/no_such_material"));
    writeAsset("Materials/broken.json", R"({"color":"red"})");
    EXPECT_EQ(app.materials().get("Materials/broken"), nullptr);
    EXPECT_TRUE(app.log().contains("field 'color'"));
}

TEST_F(MaterialTest, InstanceIsCopiedOnFirstWriteAndLeavesTheSharedOne) {
    MeshRenderer& body = renderer("c0_0", "Materials/border");
    MeshRenderer& other = renderer("c0_1", "Materials/border");
    auto shared = app.materials().get("Materials/border");
    EXPECT_FALSE(body.ownsMaterial(0));

    auto own = body.material();
    own->setColor(Material::kMainColor, kRed);
    EXPECT_EQ(body.material(), own); // made once
    // After the swap `sharedMaterial()` gives the instance too, so code that wants the library's
    // material must ask the library or a renderer that still shares it.
    EXPECT_EQ(body.sharedMaterial(), own);
    EXPECT_EQ(body.material()->color(), kRed);
    EXPECT_EQ(shared->color(), glm::vec4(1.0f));
    EXPECT_EQ(other.sharedMaterial(), shared);

    // A change of the shared material reaches every renderer still sharing it.
    other.sharedMaterial()->setColor(glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(app.materials().get("Materials/border")->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(body.material()->color(), kRed);
}

TEST_F(MaterialTest, ACopiedObjectMakesItsOwnInstanceAgain) {
    MeshRenderer& body = renderer("c0_0", "Materials/border");
    body.material()->setColor(kRed);
    GameObject& copy = app.world().instantiate(body.gameObject());
    auto* copied = copy.getComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sharedMaterial()->color(), kRed);
    // The copy starts out red because it points at the source's instance, but it does not count as
    // its owner. Were ownership copied as well, the write below would turn `body` blue.
    EXPECT_FALSE(copied->ownsMaterial(0));
    copied->material()->setColor(glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(body.material()->color(), kRed);
}
