// SceneRenderer: draws the 3D world as the cameras see it. Once per frame
// collect() walks the active part of the tree a single time, keeping world
// matrices, materials and the two strongest point lights of every mesh
// renderer; drawCamera() then sorts that camera's objects by pass, mesh and
// texture and draws each run with one instanced call. The buffers are kept
// from frame to frame, so a steady scene allocates nothing.
#pragma once

#include "gpu_mesh.h"
#include "shader_program.h"
#include "texture_cache.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
class Camera;
class GameObject;
class Material;
class Transform;
struct Texture;
} // namespace engine

namespace render {

class SceneRenderer {
public:
    SceneRenderer(engine::App& app, TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Gathers this frame's cameras, meshes and lights; call before drawCamera.
    void collect();
    /// Every active, enabled camera of the last collect(), in rising depth.
    const std::vector<engine::Camera*>& cameras() const { return cameras_; }
    /// Draws one camera into the bound framebuffer of `targetSize` pixels; the
    /// camera's pixel rectangle is scaled by `scale` (the 3D pass's resolution).
    void drawCamera(const engine::Camera& camera, const glm::vec2& targetSize, float scale);
    /// Draws `instances` of one mesh with one texture in a single call (benchmarks, tests).
    void drawInstances(const glm::mat4& viewProjection, const std::string& mesh,
                       const std::shared_ptr<engine::Texture>& texture,
                       const std::vector<MeshInstance>& instances);

    int drawCallsLastFrame() const { return drawCalls_; }
    size_t objectsLastFrame() const { return drawables_.size(); }

private:
    struct Drawable {
        MeshInstance instance;
        std::uint64_t key = 0; ///< pass, mesh, texture: the draw order and the batches
        GLuint texture = 0;
        std::uint8_t mesh = 0;
        int layer = 0;
        float radius = 0.5f;
        const engine::Transform* transform = nullptr;
    };
    struct PointLight {
        glm::vec3 position;
        float range;
        glm::vec3 color; ///< colour × intensity
        float glow;      ///< the colour's alpha: how strongly it blooms (0: lights only)
        /// Lights only the meshes under this object; null: every mesh in range.
        const engine::Transform* scope = nullptr;
        float tint = 0.0f;
    };
    enum Mesh : std::uint8_t { DieBody, Quad, Cube, MenuDie, DieBodyFar, MeshCount };
    /// A die body smaller than this many pixels across is drawn with the far mesh.
    static constexpr float kFarDiePixels = 90.0f;

    void visit(engine::GameObject& object, const glm::mat4& parentWorld);
    void assignLights();
    static bool reaches(const PointLight& light, const Drawable& d);
    GLuint textureOf(const engine::Material& material, bool& opaque);
    void uploadInstances(size_t count);
    void setLightingUniforms(const ShaderProgram& program, const glm::mat4& viewProjection);

    engine::App& app_;
    TextureCache& textures_;
    /// Indexed [blended][per-pixel lights].
    ShaderProgram programs_[2][2];
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::array<std::unique_ptr<GpuMesh>, MeshCount> meshes_;

    std::vector<engine::Camera*> cameras_;
    std::vector<Drawable> drawables_;
    std::vector<PointLight> lights_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order_;
    std::vector<MeshInstance> staging_;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> texturesByName_;
    glm::vec3 keyDirection_{0.35f, -0.6f, 0.7f};
    glm::vec3 keyColor_{0.6f};
    int drawCalls_ = 0;
};

} // namespace render
