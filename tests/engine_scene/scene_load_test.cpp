/*
 * Builds components from JSON fields through the type registry and checks the values that arrive,
 * including defaults and conversions. In the first test each component is made, loaded and
 * attached to a new object, and the animator is then run over several frames. The second test
 * feeds one bad field at a time to a component that is not attached and expects an exception.
 * References to other objects and event bindings play no part, since the stub context ignores
 * both.
 */
#include "engine/game_object.h"
#include "engine/scene/animator.h"
#include "engine/scene/audio_source.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/material_library.h"
#include "engine/scene/mesh_renderer.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;
using testing_support::runSeconds;

namespace {

class SceneLoadTest : public SceneFixture, public ::testing::Test {
protected:
    StubLoadContext context{app};

    /// Makes the component by its type name, as a screen does, and reads `fields`.
    template <typename T> T& load(const char* type, const json& fields) {
        auto component = app.registry().make(type);
        EXPECT_NE(component, nullptr) << type;
        component->load(fields, context);
        auto& attached = app.world().create(type).addComponent(std::move(component));
        return dynamic_cast<T&>(attached);
    }
};

} // namespace

TEST_F(SceneLoadTest, FieldsOfEveryComponentAreRead) {
    // The file has to exist before the renderer below is loaded, because a material that can't be
    // found is an error there.
    writeAsset("Materials/mat_B.json", R"({"name":"mat_B","color":[0,0,1,1]})");
    auto& cam = load<Camera>("Camera",
                             json::parse(R"({"fieldOfView": 40, "viewport": [0.75, 0.7, 0.25, 0.3],
        "depth": 2, "clearFlags": "depth", "clearColor": [0.1, 0.2, 0.3], "cullingMask": [0, 2],
        "near": 0.5, "far": 100})"));
    EXPECT_EQ(cam.fieldOfView, 40.0f);
    EXPECT_EQ(cam.rect, glm::vec4(0.75f, 0.7f, 0.25f, 0.3f));
    EXPECT_EQ(cam.depth, 2.0f);
    EXPECT_EQ(cam.clearFlags, ClearFlags::DepthOnly);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(cam.backgroundColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // The JSON lists layer numbers and the field holds bits: layers 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(cam.cullingMask, 5u);
    EXPECT_EQ(cam.farClipPlane, 100.0f);

    auto& light = load<Light>(
        "Light", json::parse(R"({"color":[1,1,0,1],"intensity":5,"range":4,"enabled":false})"));
    EXPECT_EQ(light.color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(light.intensity, 5.0f);
    EXPECT_EQ(light.range, 4.0f);
    EXPECT_FALSE(light.enabled());

    auto& mesh = load<MeshRenderer>(
        "MeshRenderer", json::parse(R"({"mesh":"quad","materials":["Materials/mat_B"]})"));
    EXPECT_EQ(mesh.mesh, "quad");
    ASSERT_EQ(mesh.sharedMaterials().size(), 1u);
    // The renderer holds the library's own material, not a second one read from the same file.
    EXPECT_EQ(mesh.sharedMaterial(), app.materials().get("Materials/mat_B"));

    auto& box =
        load<BoxCollider>("BoxCollider", json::parse(R"({"center":[0,0.5,0],"size":[2,2,0.2]})"));
    EXPECT_EQ(box.center, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(box.size, glm::vec3(2, 2, 0.2f));

    auto& source = load<AudioSource>(
        "AudioSource",
        json::parse(R"({"clip":"Audio/menuc","loop":true,"volume":0.25,"playOnAwake":false})"));
    EXPECT_EQ(source.clip(), "Audio/menuc");
    EXPECT_TRUE(source.loop());
    EXPECT_EQ(source.volume(), 0.25f);
    EXPECT_FALSE(source.isPlaying());

    auto& blink = load<Animator>("Animator", json::parse(R"({"state":"blink","blinkPeriod":1.0})"));
    EXPECT_TRUE(app.registry().has("AudioListener"));
    // With a period of 1 second the sprite shows in the first half and hides in the second, so at
    // 0.6 alpha is 0. The culled 0.5 seconds must not count: the last run then ends at 1.1, in a
    // visible half. Had the clock gone on, it would end at 1.6 and alpha would be 0.
    EXPECT_EQ(blink.alpha(), 1.0f);
    runSeconds(app, 0.6);
    EXPECT_EQ(blink.alpha(), 0.0f);
    blink.cullingMode = AnimatorCullingMode::CullCompletely; // the pause stops it where it is
    runSeconds(app, 0.5);
    EXPECT_EQ(blink.alpha(), 0.0f);
    blink.cullingMode = AnimatorCullingMode::AlwaysAnimate;
    runSeconds(app, 0.5);
    EXPECT_EQ(blink.alpha(), 1.0f);
}

TEST_F(SceneLoadTest, BadValuesAreErrorsNamingTheField) {
    // Each entry breaks a single field: a wrong length, an unknown word, a wrong JSON type or a
    // resource that does not exist.
    const std::pair<const char*, const char*> cases[] = {
        {"Camera", R"({"viewport": [0, 0, 1]})"},
        {"Camera", R"({"clearFlags": "skybox"})"},
        {"Camera", R"({"fieldOfView": "wide"})"},
        {"Light", R"({"type": "spot"})"},
        {"MeshRenderer", R"({"mesh": "teapot"})"},
        {"MeshRenderer", R"({"materials": ["Materials/none"]})"},
        {"BoxCollider", R"({"size": 2})"},
        {"Animator", R"({"cullingMode": "sometimes"})"},
        {"AudioSource", R"({"loop": 1})"},
    };
    for (const auto& [type, text] : cases) {
        auto component = app.registry().make(type);
        ASSERT_NE(component, nullptr) << type;
        try {
            component->load(json::parse(text), context);
            ADD_FAILURE() << type << " accepted " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("field"), std::string::npos) << e.what();
        }
    }
}
