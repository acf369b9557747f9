/*
 * Draws a whole frame off screen and hands it out to the window, to screen readers and to PNG
 * files. drawFrame() first fills the cameras' render textures, then draws the scene into
 * scenePlain_, directly or through a multisampled target, and optionally derives a blurred glow
 * from it. composite() joins both into frame_, at full size, and the interface, banner and notices
 * are drawn over that. present(), readPixels() and writeScreenshot() only read frame_, so they
 * show the last frame drawn.
 */
#include "renderer.h"

#include "engine/app.h"
#include "engine/banner.h"
#include "engine/resources.h"
#include "engine/scene/camera.h"
#include "engine/services.h"
#include "png_writer.h"
#include "shaders.h"
#include "ui_drawer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kGlowStrength = 0.8f;
/// The banner is laid out for a 720-pixel-high screen, the notices for a 1280 × 720 one.
constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

// The corners run from (x, y) up the left side, across and down the right side; y grows upwards.
std::array<glm::vec2, 4> rectCorners(float x, float y, float w, float h) {
    return {glm::vec2(x, y), glm::vec2(x, y + h), glm::vec2(x + w, y + h), glm::vec2(x + w, y)};
}

} // namespace

Renderer::Renderer(engine::App& app)
    : app_(app), textures_(std::make_unique<TextureCache>()),
      scene_(std::make_unique<SceneRenderer>(app, *textures_)), ui_(std::make_unique<UiBatch>()),
      glyphs_(std::make_unique<GlyphAtlas>()), text_(std::make_unique<TextPainter>(*glyphs_, *ui_)),
      uiDrawer_(std::make_unique<UiDrawer>(app, *ui_, *text_, *glyphs_, *textures_)),
      composite_(shaders::kScreenVertex, shaders::kCompositeFragment),
      bright_(shaders::kScreenVertex, shaders::kBrightFragment),
      blur_(shaders::kScreenVertex, shaders::kBlurFragment) {
    glGenVertexArrays(1, &emptyVao_);
    glGenTextures(1, &black_);
    glBindTexture(GL_TEXTURE_2D, black_);
    // In memory on a little-endian machine these are the bytes 0, 0, 0, 255: opaque black, which
    // stands in for the glow picture when glow is off.
    const std::uint32_t pixel = 0xFF000000u;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // The default minifying filter expects mipmaps; without this the single-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // Sampler uniforms go to the program in use, hence use() before each group. The units match
    // those that composite() and applyGlow() bind.
    composite_.use();
    glUniform1i(composite_.uniform("uScene"), 0);
    glUniform1i(composite_.uniform("uGlow"), 1);
    bright_.use();
    glUniform1i(bright_.uniform("uSource"), 0);
    blur_.use();
    glUniform1i(blur_.uniform("uSource"), 0);

    auto& services = app_.services();
    // Lets a camera with a target texture be drawn on request, outside drawFrame().
    services.setCameraRenderer([this](engine::Camera& camera) {
        if (camera.targetTexture) {
            renderToTexture(camera);
        }
    });
    services.setScreenReader([this](int x, int y, int w, int h) { return readPixels(x, y, w, h); });
}

Renderer::~Renderer() {
    // Both callbacks hold this renderer's pointer, so they are withdrawn before its members go.
    app_.services().setCameraRenderer({});
    app_.services().setScreenReader({});
    glDeleteTextures(1, &black_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// --- The frame --------------------------------------------------------------

void Renderer::drawFrame(const glm::ivec2& size) {
    ++frames_;
    scene_->collect();
    // Cameras with a render texture draw first, so the frame can show their pictures.
    for (engine::Camera* camera : scene_->cameras()) {
        if (camera->targetTexture) {
            renderToTexture(*camera);
        }
    }
    drawScene(size);
    // Needs no depth buffer: the composite covers it in one pass with the depth test off.
    frame_.ensure(size.x, size.y, 0, false);
    frame_.bind();
    composite();
    drawOverlays();
    if (frames_ % 300 == 0) {
        textures_->sweep();
    }
}

void Renderer::drawScene(const glm::ivec2& size) {
    const engine::QualityLevel& quality = app_.services().currentQuality();
    // The scene may be drawn smaller than the screen: at scale 0.5, 1280 × 720 becomes 640 × 360.
    // The composite stretches it back, while overlays stay at full size.
    const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
    const glm::ivec2 sceneSize =
        glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    // A screen without meshes (the cameras only clear) looks the same without multisampling
    // and glow, whose buffers would cost the software rasteriser most of such a frame.
    const bool meshes = static_cast<bool>(scenePass_) || scene_->objectsLastFrame() > 0;
    // Zero means no multisampling. A level asking for 8 on hardware that allows 4 gets 4; a level
    // of 1 gets 0.
    const int samples =
        meshes && quality.multisampling > 1 ? std::min(quality.multisampling, maxSamples_) : 0;
    // With multisampling this target only receives the resolved colours, so it gets a depth buffer
    // only when the scene is drawn straight into it.
    scenePlain_.ensure(sceneSize.x, sceneSize.y, 0, samples == 0);
    Framebuffer* target = &scenePlain_;
    if (samples > 0) {
        sceneMs_.ensure(sceneSize.x, sceneSize.y, samples, true);
        target = &sceneMs_;
    } else {
        // A level without multisampling keeps no multisampled target from an earlier one.
        sceneMs_.release();
    }
    target->bind();
    // Alpha starts at zero because the 3D pass keeps its glow mask there.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // glClear obeys the depth mask; if an earlier pass left it off, the old depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A scene pass that has been set replaces the cameras' drawing altogether.
    if (scenePass_) {
        scenePass_(sceneSize);
    } else {
        // A camera's pixel rectangle is measured on the full-size screen.
        const float pass =
            static_cast<float>(sceneSize.x) / static_cast<float>(std::max(size.x, 1));
        // For the 640-pixel scene of a 1280-pixel screen, pass is 0.5. Cameras with a target
        // texture were already drawn by drawFrame().
        for (engine::Camera* camera : scene_->cameras()) {
            if (!camera->targetTexture) {
                scene_->drawCamera(*camera, glm::vec2(sceneSize), pass);
            }
        }
    }
    if (samples > 0) {
        // Glow and composite sample an ordinary texture, so the samples are resolved before either
        // runs.
        sceneMs_.blitTo(scenePlain_);
    }
    // composite() reads this flag later in the same frame to choose between glowA_ and the black
    // texture.
    glowOn_ = quality.glow && meshes;
    if (glowOn_) {
        applyGlow();
    } else {
        glowA_.release();
        glowB_.release();
    }
}

void Renderer::applyGlow() {
    // Bright parts at a quarter of the size, blurred across and then down.
    const int w = std::max(1, scenePlain_.width() / 4);
    const int h = std::max(1, scenePlain_.height() / 4);
    glowA_.ensure(w, h, 0, false);
    glowB_.ensure(w, h, 0, false);
    // The three vertices carry no attributes, but a core profile still demands a bound vertex
    // array.
    glBindVertexArray(emptyVao_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glowA_.bind();
    bright_.use();
    glBindTexture(GL_TEXTURE_2D, scenePlain_.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Blurring in two passes needs two targets, as a texture must not be read while it is drawn
    // to: bright parts in A, across into B, down back into A. For a 1280 × 720 scene the steps are
    // 1/320 and 1/180. The result must end in glowA_, where composite() looks for it.
    blur_.use();
    glowB_.bind();
    glUniform2f(blur_.uniform("uStep"), 1.0f / static_cast<float>(w), 0.0f);
    glBindTexture(GL_TEXTURE_2D, glowA_.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glowA_.bind();
    glUniform2f(blur_.uniform("uStep"), 0.0f, 1.0f / static_cast<float>(h));
    glBindTexture(GL_TEXTURE_2D, glowB_.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::composite() {
    frame_.bind();
    glBindVertexArray(emptyVao_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    composite_.use();
    glUniform1f(composite_.uniform("uGlowStrength"), glowOn_ ? kGlowStrength : 0.0f);
    // Unit 1 is set first so that unit 0 is left active for the code that follows.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glowOn_ ? glowA_.colorTexture() : black_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scenePlain_.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::drawOverlays() {
    // The interface, then the banner, then the notices go into one batch between begin() and
    // flush(); nothing may be added outside that span.
    ui_->begin(frame_.width(), frame_.height());
    uiDrawer_->draw({frame_.width(), frame_.height()});
    drawBanner();
    drawNotices();
    // Bound again right before the flush, so the batch lands in the frame whatever target was
    // bound meanwhile.
    frame_.bind();
    ui_->flush();
}

void Renderer::drawBanner() {
    const engine::Banner& banner = app_.banner();
    if (!banner.visible) {
        return;
    }
    // The rectangle holds x, y, width and height, so strip.z is the width and strip.w the height.
    const glm::vec4 strip = banner.pixelRect(frame_.width(), frame_.height());
    ui_->quad(rectCorners(strip.x, strip.y, strip.z, strip.w), {0, 0}, {1, 1}, banner.background,
              textures_->white());
    float textLeft = strip.x;
    if (!banner.image.empty()) {
        if (bannerImageName_ != banner.image) {
            // Looked up once per name; a missing picture is logged once.
            bannerImageName_ = banner.image;
            bannerImage_ = app_.resources().texture(banner.image);
        }
        if (bannerImage_ && bannerImage_->height > 0) {
            // The picture fills the strip's height and keeps its proportions: 200 × 100 in a strip
            // 60 high is 120 wide. The height check above prevents a division by zero.
            const float iw = strip.w * static_cast<float>(bannerImage_->width) /
                             static_cast<float>(bannerImage_->height);
            const float x = banner.text.empty() ? (strip.z - iw) * 0.5f : strip.w * 0.2f;
            ui_->quad(rectCorners(x, strip.y, iw, strip.w), {0, 0}, {1, 1}, glm::vec4(1.0f),
                      textures_->get(bannerImage_));
            textLeft = x + iw;
        }
    }
    if (!banner.text.empty()) {
        TextStyle style;
        style.face = glyphs_->fallbackFace();
        // The strip's height sets the size; a narrow screen shrinks the line to its width.
        style.fontSize = std::round(strip.w * 0.45f);
        style.bestFit = true;
        style.minSize = 6.0f;
        style.maxSize = style.fontSize;
        style.align = {0.5f, 0.5f};
        style.wrap = false;
        // The margin is taken off both ends: a strip of 1280 × 60 from x = 0, without a picture,
        // leaves 1256 pixels for the text.
        const float margin = strip.w * 0.2f;
        const glm::vec4 rect(textLeft + margin, strip.y, strip.z - textLeft - 2 * margin, strip.w);
        text_->draw({{banner.text, banner.textColor, false}}, style, rect, glm::mat4(1.0f), 1.0f);
    }
}

void Renderer::drawNotices() {
    const std::vector<engine::Notice> notices = app_.services().activeNotices();
    if (notices.empty()) {
        return;
    }
    const auto w = static_cast<float>(frame_.width());
    // Below, unit is the square root of the area's ratio to the reference: 1 at 1280 × 720 and
    // also at 720 × 1280, 2 at 2560 × 1440. The stack starts 40 units up, or higher if
    // noticeFloor(), a share of the height, asks for it.
    const auto h = static_cast<float>(frame_.height());
    // Sized as the screens' canvases scale, so a notice takes the same share of a tall window.
    const float unit = std::sqrt(w * h / (kReferenceWidth * kReferenceHeight));
    // The newest notice lowest, older ones stacked above it.
    float y = std::max(40.0f * unit, app_.services().noticeFloor() * h);
    // The list ends with the newest notice, so walking it backwards puts that one at the bottom.
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        TextStyle style;
        style.face = glyphs_->fallbackFace();
        style.fontSize = std::round(22.0f * unit);
        style.align = {0.5f, 0.5f};
        style.wrap = true;
        const std::vector<GlyphRun> runs{{it->text, glm::vec4(1.0f), false}};
        const float pad = 14.0f * unit;
        // Measured before drawing because the box is sized to its text. Taking the padding off the
        // wrapping width limits the box to about 80% of the frame.
        const glm::vec2 block =
            text_->measure(runs, style, static_cast<int>(style.fontSize), w * 0.8f - 2.0f * pad);
        const float tw = block.x + 2.0f * pad;
        const float th = block.y + pad;
        const float x = (w - tw) * 0.5f;
        ui_->quad(rectCorners(x, y, tw, th), {0, 0}, {1, 1}, {0.1f, 0.1f, 0.12f, 0.85f},
                  textures_->white());
        text_->draw(runs, style, {x + pad, y, tw - 2.0f * pad, th}, glm::mat4(1.0f), 1.0f);
        // At unit 1, text of 300 × 26 gives a box of 328 × 40 at x = 476; with the first box at y
        // = 40, the next starts at 88.
        y += th + 8.0f * unit;
    }
}

// --- Output -----------------------------------------------------------------

void Renderer::present(const glm::ivec2& windowSize) const {
    // Before the first drawFrame() there is nothing to show, and the window is left as it is.
    if (!frame_.valid()) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    const bool same = windowSize.x == frame_.width() && windowSize.y == frame_.height();
    // Equal sizes are copied pixel for pixel; a window whose size differs from the frame's gets a
    // smoothly scaled picture.
    glBlitFramebuffer(0, 0, frame_.width(), frame_.height(), 0, 0, windowSize.x, windowSize.y,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

std::vector<std::uint8_t> Renderer::readPixels(int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0) {
        return {};
    }
    // For positive sizes the result has w × h × 3 bytes, rows bottom-up. Whatever lies outside the
    // frame, or comes before the first frame, stays black.
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 3, 0);
    if (!frame_.valid()) {
        return out;
    }
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + w, frame_.width());
    const int y1 = std::min(y + h, frame_.height());
    if (x1 <= x0 || y1 <= y0) {
        return out;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.id());
    // RGB rows are packed tightly here; the default alignment of 4 would pad a row of 5 pixels
    // from 15 to 16 bytes and run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A rectangle wholly inside the frame is read straight into the result; a clipped one goes
    // through a smaller buffer.
    if (x0 == x && y0 == y && x1 == x + w && y1 == y + h) {
        glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    std::vector<std::uint8_t> part(static_cast<size_t>(x1 - x0) * (y1 - y0) * 3);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGB, GL_UNSIGNED_BYTE, part.data());
    const size_t partRow = static_cast<size_t>(x1 - x0) * 3;
    // With x = -10 and w = 20, columns 0 to 9 are read and each row is copied 10 pixels, or 30
    // bytes, into its row of the result.
    for (int row = y0; row < y1; ++row) {
        std::copy_n(part.data() + static_cast<size_t>(row - y0) * partRow, partRow,
                    out.data() +
                        (static_cast<size_t>(row - y) * w + static_cast<size_t>(x0 - x)) * 3);
    }
    return out;
}

bool Renderer::writeScreenshot(const std::filesystem::path& file, std::string* error) const {
    if (!frame_.valid()) {
        if (error != nullptr) {
            *error = "no frame has been drawn yet";
        }
        return false;
    }
    // The rows stay bottom-up, as writePngBottomUp() expects and turns them.
    const std::vector<std::uint8_t> rgb = readPixels(0, 0, frame_.width(), frame_.height());
    if (!writePngBottomUp(file, frame_.width(), frame_.height(), rgb)) {
        if (error != nullptr) {
            *error = "cannot write " + file.string();
        }
        return false;
    }
    return true;
}

void Renderer::renderToTexture(engine::Camera& camera) {
    const std::shared_ptr<engine::RenderTexture>& rt = camera.targetTexture;
    if (!rt || rt->width <= 0 || rt->height <= 0) {
        return;
    }
    // One capture target serves all cameras, so the pixels must be copied out before the next
    // camera is drawn.
    capture_.ensure(rt->width, rt->height, 0, rt->depthBits > 0);
    capture_.bind();
    scene_->drawCamera(camera, glm::vec2(rt->width, rt->height), 1.0f);
    // The texture object is created once and then refilled in place, so those who hold it see the
    // new picture.
    if (!rt->texture) {
        rt->texture = std::make_shared<engine::Texture>();
    }
    engine::Texture& t = *rt->texture;
    t.width = rt->width;
    t.height = rt->height;
    t.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
    // Levels made from the previous picture would not match the new pixels.
    t.levels.clear();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    // The target's alpha is the 3D pass's glow mask; the picture itself is opaque.
    for (size_t i = 3; i < t.rgba.size(); i += 4) {
        t.rgba[i] = 255;
    }
    // Raised after the pixels are complete, so comparing revisions reveals a changed picture
    // behind the same pointer.
    ++t.revision;
}

} // namespace render
