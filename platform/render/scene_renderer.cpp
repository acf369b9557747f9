/*
 * Turns the object tree into instanced draw calls in two stages. The walk in visit() flattens
 * meshes, lights and cameras into plain lists, and assignLights() then writes the chosen lights
 * into the instance records. For a camera, drawCamera() filters the meshes by layer, sorts their
 * 64-bit keys, uploads the instances in that order and draws runs of equal keys. The lists stay
 * unchanged while drawing, so one collect() serves several cameras.
 */
#include "scene_renderer.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/mesh_renderer.h"
#include "shaders.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr glm::vec3 kAmbient{0.36f};
// Draw order: opaque quads (letter faces lie in front of their bodies, so the
// bodies' hidden parts then fail the depth test before shading), other opaque
// meshes, then everything that blends.
constexpr std::uint64_t kOpaqueQuadPass = 0;
constexpr std::uint64_t kOpaquePass = 1ull << 48;
constexpr std::uint64_t kBlendedPass = 2ull << 48;
constexpr std::uint64_t kPassMask = 3ull << 48;
/// A mirroring transform turns the winding over; those objects cull the other side.
constexpr std::uint64_t kMirrored = 1ull << 47;

// GLSL wants the #version line first, so it and the switches are put in front of the shared
// source. The joined strings live until the constructor returns, which is long enough because they
// are compiled there.
ShaderProgram meshProgram(bool blended, bool pixelLights) {
    const std::string defines = std::string("#version 330 core\n") +
                                (blended ? "#define BLENDED\n" : "") +
                                (pixelLights ? "#define PIXEL_LIGHTS\n" : "");
    return ShaderProgram((defines + shaders::kMeshVertex).c_str(),
                         (defines + shaders::kMeshFragment).c_str());
}

} // namespace

SceneRenderer::SceneRenderer(engine::App& app, TextureCache& textures)
    : app_(app),
      textures_(textures), programs_{{meshProgram(false, false), meshProgram(false, true)},
                                     {meshProgram(true, false), meshProgram(true, true)}} {
    glGenBuffers(1, &instanceBuffer_);
    // In the order of the Mesh enum, whose values index meshes_.
    const char* names[MeshCount] = {"die_body", "quad", "cube", "menu_die", "die_body_far"};
    for (int m = 0; m < MeshCount; ++m) {
        meshes_[static_cast<size_t>(m)] =
            std::make_unique<GpuMesh>(builtInMesh(names[m]), instanceBuffer_);
    }
    // A sampler's unit is stored in the program, so it is set once here; drawing binds its
    // textures to unit 0 to match.
    for (auto& pair : programs_) {
        for (const ShaderProgram& program : pair) {
            program.use();
            glUniform1i(program.uniform("uTexture"), 0);
        }
    }
}

SceneRenderer::~SceneRenderer() {
    // The meshes were built on the instance buffer, so they are released first; left to member
    // destruction they would go after it.
    for (auto& mesh : meshes_) {
        mesh.reset();
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

// --- Collecting -------------------------------------------------------------

void SceneRenderer::collect() {
    drawCalls_ = 0;
    cameras_.clear();
    drawables_.clear();
    lights_.clear();
    // The key light of a scene without a directional light; visit() overwrites both values when it
    // finds one.
    keyDirection_ = glm::normalize(glm::vec3(0.35f, -0.6f, 0.7f));
    keyColor_ = glm::vec3(0.55f);
    const glm::mat4 identity(1.0f);
    for (engine::GameObject* root : app_.world().roots()) {
        visit(*root, identity);
    }
    // Stable, so cameras of equal depth keep their order in the tree.
    std::stable_sort(
        cameras_.begin(), cameras_.end(),
        [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    // Waits for the whole walk, since a light may come later in the tree than the meshes it
    // lights.
    assignLights();
}

// Goes depth first and hands each child its parent's finished world matrix, so a matrix is
// computed once per visited object however deep the tree is. The parent's matrix stands on the
// left of the product, which makes a child follow its parent's movement.
void SceneRenderer::visit(engine::GameObject& object, const glm::mat4& parentWorld) {
    // An inactive object hides its whole subtree, so it is never walked into.
    if (!object.activeSelf() || object.destroyed()) {
        return;
    }
    const glm::mat4 world = parentWorld * object.transform().localMatrix();
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component.get())) {
            const auto& materials = renderer->sharedMaterials();
            const engine::Material* material =
                materials.empty() ? nullptr : materials.front().get();
            Drawable d;
            d.instance.model = world;
            d.instance.color = material != nullptr ? material->color() : glm::vec4(1.0f);
            bool opaqueTexture = true;
            d.texture =
                material != nullptr ? textureOf(*material, opaqueTexture) : textures_.white();
            const std::string& mesh = renderer->mesh;
            // An unknown name falls back to the cube. The far die body has no name here, because
            // drawCamera() picks it by size.
            d.mesh = mesh == "die_body"   ? DieBody
                     : mesh == "quad"     ? Quad
                     : mesh == "menu_die" ? MenuDie
                                          : Cube;
            d.layer = object.layer();
            d.transform = &object.transform();
            // The longest column of the matrix is the largest scale along an axis, so a stretched
            // mesh is measured by its longest side: scales of 1, 2 and 1 give a radius of 1.74.
            d.radius = 0.87f *
                       std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                 glm::length(glm::vec3(world[2]))});
            const bool blended = d.instance.color.a < 0.999f || !opaqueTexture;
            const std::uint64_t pass = blended          ? kBlendedPass
                                       : d.mesh == Quad ? kOpaqueQuadPass
                                                        : kOpaquePass;
            const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
            // An opaque, unmirrored cube (mesh 2) with texture 7 gets 0x1020000000007: the pass
            // from bit 48, the mesh from bit 40 and the texture in the low 32 bits.
            d.key = pass | (mirrored ? kMirrored : 0) | (static_cast<std::uint64_t>(d.mesh) << 40) |
                    d.texture;
            drawables_.push_back(d);
        } else if (auto* light = dynamic_cast<engine::Light*>(component.get())) {
            if (light->type == engine::LightType::Directional) {
                // With w = 0 the translation drops out and the object's own z axis is left. A
                // later directional light replaces an earlier one, and one of zero intensity turns
                // the key light black.
                keyDirection_ = glm::normalize(glm::vec3(world * glm::vec4(0, 0, 1, 0)));
                keyColor_ = glm::vec3(light->color) * light->intensity;
            } else if (light->intensity > 0.0f && light->range > 0.0f) {
                // The test above keeps the range above zero, which assignLights() relies on when
                // it divides by it.
                lights_.push_back({glm::vec3(world[3]), light->range,
                                   glm::vec3(light->color) * light->intensity, light->color.a,
                                   light->parentOnly ? object.transform().parent() : nullptr,
                                   std::clamp(light->tint, 0.0f, 1.0f)});
            }
        } else if (auto* camera = dynamic_cast<engine::Camera*>(component.get())) {
            cameras_.push_back(camera);
        }
    }
    for (engine::Transform* child : object.transform().children()) {
        visit(child->gameObject(), world);
    }
}

// Picks up to two lights per mesh by their estimated strength at its bounding sphere. A mesh with
// no light in reach keeps the defaults of its instance record.
void SceneRenderer::assignLights() {
    if (lights_.empty()) {
        return;
    }
    for (Drawable& d : drawables_) {
        const glm::vec3 centre(d.instance.model[3]);
        float best[2] = {0.0f, 0.0f};
        const PointLight* chosen[2] = {nullptr, nullptr};
        for (const PointLight& light : lights_) {
            const glm::vec3 delta = light.position - centre;
            const float reach = light.range + d.radius;
            const float dist2 = glm::dot(delta, delta);
            if (dist2 >= reach * reach || !reaches(light, d)) {
                continue;
            }
            // With range 4, radius 1 and distance 3 the fade is 1 - 2 / 4 = 0.5, and the weight a
            // quarter of the colour's sum. A light inside the sphere has a fade of 1.
            const float fade = 1.0f - std::max(std::sqrt(dist2) - d.radius, 0.0f) / light.range;
            const float weight = fade * fade * (light.color.r + light.color.g + light.color.b);
            if (weight > best[0]) {
                // The former best moves to second place before it is overwritten; on a tie the
                // earlier light stays in front.
                best[1] = best[0];
                chosen[1] = chosen[0];
                best[0] = weight;
                chosen[0] = &light;
            } else if (weight > best[1]) {
                best[1] = weight;
                chosen[1] = &light;
            }
        }
        if (chosen[0] != nullptr) {
            d.instance.light0 = glm::vec4(chosen[0]->position, chosen[0]->range);
            d.instance.light0Color = glm::vec4(chosen[0]->color, chosen[0]->glow);
            d.instance.tints.x = chosen[0]->tint;
        }
        if (chosen[1] != nullptr) {
            d.instance.light1 = glm::vec4(chosen[1]->position, chosen[1]->range);
            d.instance.light1Color = glm::vec4(chosen[1]->color, chosen[1]->glow);
            d.instance.tints.y = chosen[1]->tint;
        }
    }
}

bool SceneRenderer::reaches(const PointLight& light, const Drawable& d) {
    if (light.scope == nullptr) {
        return true;
    }
    // Starts at the mesh's own transform, so a mesh on the scope object itself is lit as well.
    for (const engine::Transform* t = d.transform; t != nullptr; t = t->parent()) {
        if (t == light.scope) {
            return true;
        }
    }
    return false;
}

// A texture set directly wins over a name. The white texture leaves `opaque` untouched, so the
// caller has to start it at true.
GLuint SceneRenderer::textureOf(const engine::Material& material, bool& opaque) {
    if (material.texture) {
        return textures_.get(material.texture, &opaque);
    }
    if (material.textureName.empty()) {
        return textures_.white();
    }
    auto it = texturesByName_.find(material.textureName);
    if (it == texturesByName_.end()) {
        // Looked up once; a missing texture stays white (and is logged once).
        it = texturesByName_
                 .emplace(material.textureName, app_.resources().texture(material.textureName))
                 .first;
    }
    return textures_.get(it->second, &opaque);
}

// --- Drawing ----------------------------------------------------------------

void SceneRenderer::uploadInstances(size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(MeshInstance));
    if (count > instanceCapacity_) {
        instanceCapacity_ = std::max(count, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphaning: the driver may still read last frame's instances.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
}

void SceneRenderer::setLightingUniforms(const ShaderProgram& program,
                                        const glm::mat4& viewProjection) {
    program.use();
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(program.uniform("uKeyDirection"), 1, &keyDirection_[0]);
    glUniform3fv(program.uniform("uKeyColor"), 1, &keyColor_[0]);
    glUniform3fv(program.uniform("uAmbient"), 1, &kAmbient[0]);
}

// Meshes are left out by layer alone; those outside the view are still sent and clipped by GL.
void SceneRenderer::drawCamera(const engine::Camera& camera, const glm::vec2& targetSize,
                               float scale) {
    const glm::vec4 rect = camera.pixelRect() * scale;
    const auto x = static_cast<GLint>(rect.x);
    const auto y = static_cast<GLint>(rect.y);
    // Cuts the rectangle at the target's edge: x 600 and width 300 in a target 800 wide leave 200.
    const auto w = static_cast<GLsizei>(std::min(rect.z, targetSize.x - rect.x));
    const auto h = static_cast<GLsizei>(std::min(rect.w, targetSize.y - rect.y));
    if (w <= 0 || h <= 0) {
        return;
    }
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor; without it the clear would wipe other
    // cameras' parts of the target. It runs before the list is built, so a camera that sees
    // nothing still paints its background.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (camera.clearFlags == engine::ClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 0.0f); // alpha is the glow mask: the background has none
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == engine::ClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
    const glm::vec3 eye = camera.transform().position();
    // A height of 1080 and a field of view of 90 degrees give 540. A die body of radius 0.87 then
    // measures about 94 pixels at distance 10 and 85 at distance 11, where the far mesh takes
    // over.
    const float focal =
        camera.orthographic
            ? static_cast<float>(h) / (2.0f * camera.orthographicSize)
            : static_cast<float>(h) / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    constexpr std::uint64_t kMeshBits = 0xFFull << 40;
    order_.clear();
    for (std::uint32_t i = 0; i < drawables_.size(); ++i) {
        const Drawable& d = drawables_[i];
        if (((camera.cullingMask >> (static_cast<unsigned>(d.layer) & 31u)) & 1u) == 0) {
            continue;
        }
        // A copy, so the choice of die mesh holds for this camera only.
        std::uint64_t key = d.key;
        if (d.mesh == DieBody) {
            const float distance =
                camera.orthographic ? 1.0f : glm::length(glm::vec3(d.instance.model[3]) - eye);
            if (2.0f * d.radius * focal < kFarDiePixels * std::max(distance, 1e-3f)) {
                key = (key & ~kMeshBits) | (static_cast<std::uint64_t>(DieBodyFar) << 40);
            }
        }
        order_.emplace_back(key, i);
    }
    if (order_.empty()) {
        return;
    }
    // The index breaks ties, so equal keys stay in tree order, which std::sort alone would not
    // promise.
    std::sort(order_.begin(), order_.end());
    staging_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        staging_[i] = drawables_[order_[i].second].instance;
    }
    uploadInstances(staging_.size());
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    const ShaderProgram* current = nullptr;
    bool blending = false;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    size_t start = 0;
    while (start < order_.size()) {
        const std::uint64_t key = order_[start].first;
        size_t end = start + 1;
        while (end < order_.size() && order_[end].first == key) {
            ++end;
        }
        // Equal keys mean an equal texture, so the first drawable speaks for the whole run.
        const Drawable& first = drawables_[order_[start].second];
        const auto mesh = static_cast<size_t>((key & kMeshBits) >> 40);
        // Blended keys sort last, so this state is set once and holds to the end of the loop.
        if ((key & kPassMask) == kBlendedPass && !blending) {
            blending = true;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); // keep the glow mask
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
        // Letter faces have four vertices: their lights are worth doing per pixel.
        const ShaderProgram& program = programs_[blending ? 1 : 0][mesh == Quad ? 1 : 0];
        if (&program != current) {
            current = &program;
            setLightingUniforms(program, viewProjection);
        }
        glFrontFace((key & kMirrored) != 0 ? GL_CCW : GL_CW);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        meshes_[mesh]->draw(static_cast<GLsizei>(start), static_cast<GLsizei>(end - start));
        ++drawCalls_;
        start = end;
    }
    // The mask also applies to glClear: if it stayed on, the next camera could not clear its
    // alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Needs no collect(): the point lights come with the instances, and the key light is the last one
// gathered or the initial one. It draws with the opaque programs into the framebuffer and viewport
// the caller has set, and clears nothing.
void SceneRenderer::drawInstances(const glm::mat4& viewProjection, const std::string& mesh,
                                  const std::shared_ptr<engine::Texture>& texture,
                                  const std::vector<MeshInstance>& instances) {
    staging_.assign(instances.begin(), instances.end());
    uploadInstances(staging_.size());
    const Mesh m = mesh == "die_body"   ? DieBody
                   : mesh == "quad"     ? Quad
                   : mesh == "menu_die" ? MenuDie
                                        : Cube;
    setLightingUniforms(programs_[0][m == Quad ? 1 : 0], viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.get(texture));
    meshes_[m]->draw(0, static_cast<GLsizei>(staging_.size()));
    ++drawCalls_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

} // namespace render
