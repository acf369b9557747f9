// Renderer: one whole frame of the window backend. The 3D pass draws every
// camera into an off-screen target at the quality level's resolution and
// multisampling; it is resolved, given a glow around bright lights at the top
// levels and composited into the frame target; the UI, the banner strip and
// the notices go on top at full resolution. The frame target is kept until the
// next frame is drawn, so end-of-frame tasks read exactly the pixels shown.
//
// It installs itself in the App's Services (drawing a camera on demand,
// reading the screen) and removes itself when destroyed. Needs a current GL 3.3 context.
#pragma once

#include "framebuffer.h"
#include "glyph_atlas.h"
#include "scene_renderer.h"
#include "shader_program.h"
#include "text_painter.h"
#include "texture_cache.h"
#include "ui_batch.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
class Camera;
} // namespace engine

namespace render {

class UiDrawer;

class Renderer {
public:
    explicit Renderer(engine::App& app);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the frame into the frame target of `size` pixels.
    void drawFrame(const glm::ivec2& size);
    /// Copies the frame target to the window's framebuffer of `windowSize` pixels.
    void present(const glm::ivec2& windowSize) const;
    /// RGB24 pixels of a rectangle of the last frame, rows bottom-up, origin lower
    /// left; parts outside the frame read as black.
    std::vector<std::uint8_t> readPixels(int x, int y, int w, int h) const;
    /// Writes the last frame as a PNG (top row first, as PNGs are); false with `error` set.
    bool writeScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;
    /// Draws one camera into its render texture now and fills the texture's pixels.
    void renderToTexture(engine::Camera& camera);

    glm::ivec2 frameSize() const { return {frame_.width(), frame_.height()}; }
    SceneRenderer& scene() { return *scene_; }
    UiBatch& ui() { return *ui_; }
    TextPainter& text() { return *text_; }
    GlyphAtlas& glyphs() { return *glyphs_; }
    TextureCache& textures() { return *textures_; }
    /// Replaces the 3D pass (benchmarks): called with the scene target bound.
    void setScenePass(std::function<void(const glm::ivec2& size)> pass) {
        scenePass_ = std::move(pass);
    }
    /// Samples per pixel of the multisampled scene target the last frame kept; 0 without one.
    int sceneSamples() const { return sceneMs_.valid() ? sceneMs_.samples() : 0; }
    /// Whether the last frame kept the glow's targets.
    bool glowTargetsKept() const { return glowA_.valid() || glowB_.valid(); }
    /// Frames drawn so far.
    std::uint64_t frameCount() const { return frames_; }

private:
    void drawScene(const glm::ivec2& size);
    void applyGlow();
    void composite();
    void drawOverlays();
    void drawBanner();
    void drawNotices();

    engine::App& app_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiBatch> ui_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<UiDrawer> uiDrawer_;
    ShaderProgram composite_;
    ShaderProgram bright_;
    ShaderProgram blur_;
    GLuint emptyVao_ = 0;
    GLuint black_ = 0;
    Framebuffer sceneMs_;    ///< multisampled 3D target (quality with samples > 1)
    Framebuffer scenePlain_; ///< the 3D pass as a texture
    Framebuffer glowA_;
    Framebuffer glowB_;
    Framebuffer frame_;   ///< the finished frame, read back and presented
    Framebuffer capture_; ///< render-texture cameras draw here
    int maxSamples_ = 1;
    bool glowOn_ = false;
    std::function<void(const glm::ivec2&)> scenePass_;
    std::string bannerImageName_;
    std::shared_ptr<engine::Texture> bannerImage_;
    std::uint64_t frames_ = 0;
};

} // namespace render
