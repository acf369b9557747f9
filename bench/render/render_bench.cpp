// render_bench: median frame times at 1280 × 720 of
//   (a) a 12 × 12 field of dice (body, six faces, light each) with a HUD, one die
//       spinning and a light running along a row, the whole App frame included, and
//   (b) a bare scene of as many textured quads in one instanced draw call,
// and their ratio. Each frame ends with glFinish, so the GPU's work counts.
// Run under a display: xvfb-run -a ./render_bench [frames] [quality level]
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "field_scene.h"
#include "render/window_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Dice along each side of the field. The quad count of case (b) is derived from it too, so both
// cases grow together.
constexpr int kField = 12;

/// The value below which `share` of the frames lie (0.5: the median).
double percentile(std::vector<double> v, double share) {
    // The vector is a copy, so sorting leaves the caller's frame order alone. It must not be
    // empty, or size() - 1 wraps round.
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank: of 200 frames, 0.5 gives 0.5 * 199 + 0.5 = index 100, and 0.99
    // gives 197.51, cut to index 197.
    const auto index = static_cast<size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(index, v.size() - 1)];
}

double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

// Calls `frame` with a running index and returns one wall time in ms for each timed call. The
// index starts at 0 again after the warm-up, so `frame` must depend only on the index it gets and
// not expect it to keep rising.
template <typename F> std::vector<double> timeFrames(int frames, F&& frame) {
    for (int i = 0; i < 20; ++i) { // warm-up: shaders, glyphs, uploads
        frame(i);
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(i);
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    return ms;
}

// The screen size must match the window that main opens, and the App must not be headless, since a
// window backend is opened on it.
engine::AppOptions options() {
    engine::AppOptions o;
    o.headless = false;
    o.logToStderr = false;
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
    return o;
}

// Lays the HUD out in the coordinates of a 1280 × 720 canvas. The texts are set once and stay the
// same through the run.
void buildHud(engine::App& app) {
    using namespace render_fixture;
    engine::GameObject& canvas = buildCanvas(app, {kWidth, kHeight});
    addText(app, canvas, "score", "SCORE\n1250", {1150, 660}, {200, 80}, 28);
    addText(app, canvas, "wc", "7 / 12", {1150, 580}, {200, 40}, 24);
    addText(app, canvas, "hc", "2", {1150, 530}, {200, 40}, 24);
    addText(app, canvas, "ec", "1 / 5", {1150, 480}, {200, 40}, 24);
    addText(app, canvas, "wcontent", "WORD\nDICE\n<color=yellow>EXTRA</color>\nLETTER", {1150, 300},
            {200, 240}, 22);
    addText(app, canvas, "timert", "<color='#32DA0AFF'>00:03:12</color>", {640, 690}, {300, 40},
            26);
    // Six buttons 100 wide at a pitch of 110, so x runs from 60 to 610 with gaps of 10.
    for (int i = 0; i < 6; ++i) {
        addImage(app, canvas, "btn" + std::to_string(i), {0.2f, 0.4f, 0.8f, 0.9f},
                 {60.0f + 110.0f * i, 40}, {100, 50});
    }
    addSlider(app, canvas, "zoom", 0.4f, {1150, 120}, {200, 24});
}

} // namespace

int main(int argc, char** argv) {
    // At least 10 frames, so the percentiles have values to work on; an argument that is not a
    // number reads as 0 and also gives 10.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    // The quality level (default: the App's automatic one for this renderer); both cases draw
    // at the same one.
    const int quality = argc > 2 ? std::atoi(argv[2]) : -1;
    render::WindowOptions window;
    window.width = kWidth;
    window.height = kHeight;
    window.hidden = true;
    // Waiting for the display's refresh would hide the real cost of a frame.
    window.vsync = false;

    // The results live outside the two blocks below, because each block destroys its App and
    // backend at its end; the first case is gone before the second opens its window.
    double fieldMedian = 0.0;
    double fieldP99 = 0.0;
    double quadsMedian = 0.0;
    size_t objects = 0;
    int level = 0;
    std::string levelName;
    int drawCalls = 0;
    {
        // Declared before the backend, so that the backend, which was opened on this App, is
        // destroyed first.
        engine::App app(options());
        std::string error;
        auto backend = render::WindowBackend::open(app, window, &error);
        if (!backend) {
            std::fprintf(stderr, "render_bench: %s (run under xvfb-run)\n", error.c_str());
            return 1;
        }
        if (quality >= 0) {
            app.services().setQualityLevel(quality);
        }
        // Read back after the backend is open and any override is set, so the printed level is the
        // one in use.
        level = app.services().qualityLevel();
        levelName = app.services().currentQuality().name;
        render_fixture::buildField(app, kField);
        buildHud(app);
        // A running light along a row, as the selection shows it.
        std::vector<engine::Light*> lights;
        // The names c5_0 to c5_11 must exist in the field, as the result of find is used without a
        // check.
        for (int j = 0; j < kField; ++j) {
            lights.push_back(
                &render_fixture::dieLight(*app.world().find("c5_" + std::to_string(j))));
            lights.back()->color = {1.0f, 0.8f, 0.2f, 1.0f};
            lights.back()->intensity = 5.0f;
        }
        // A die turning about its vertical axis, a quarter turn every 18 frames, as a swipe
        // turns it.
        engine::Transform& spinning = app.world().find("c6_6")->transform();
        const glm::quat rest = spinning.localRotation();
        // Frame i sets one light's range: frame 45 gives light 45 % 12 = 9 a range of 5 / 10 =
        // 0.5. The other lights keep the range they last had.
        const auto ms = timeFrames(frames, [&](int i) {
            lights[static_cast<size_t>(i) % lights.size()]->range =
                static_cast<float>(i % 40) / 10.0f;
            // The angle is taken from the rest pose each time, not added to the last one, so
            // rounding errors do not build up and the restarted index is harmless.
            spinning.setLocalRotation(
                glm::angleAxis(glm::radians(5.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)) *
                rest);
            app.frame(1.0 / 60.0);
        });
        fieldMedian = median(ms);
        fieldP99 = percentile(ms, 0.99);
        // These counts describe the last timed frame and must be read while the backend still
        // exists.
        objects = backend->renderer().scene().objectsLastFrame();
        drawCalls = backend->renderer().scene().drawCallsLastFrame();
        backend->screenshot("render_bench_field.png");
    }
    {
        engine::App app(options());
        std::string error;
        auto backend = render::WindowBackend::open(app, window, &error);
        if (!backend) {
            return 1;
        }
        if (quality >= 0) {
            app.services().setQualityLevel(quality);
        }
        // Eight quads for each die, matching its body, six faces and light: 12 * 12 * 8 = 1152.
        const int count = kField * kField * 8;
        auto texture = render_fixture::letterTexture(app, 'Q');
        std::vector<render::MeshInstance> instances(static_cast<size_t>(count));
        const int side = 34; // 34 × 34 ≥ 1152
        for (int k = 0; k < count; ++k) {
            render::MeshInstance& m = instances[static_cast<size_t>(k)];
            // Column k % 34 and row k / 34, roughly centred on the origin: k = 35 is column 1, row
            // 1, at x = -16 * 0.3 = -4.8 and y = -16 * 0.17 = -2.72.
            const glm::vec3 p((static_cast<float>(k % side) - side / 2.0f) * 0.3f,
                              (static_cast<float>(k / side) - side / 2.0f) * 0.17f, 0.0f);
            m.model = glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(0.28f));
            m.color = glm::vec4(1.0f);
        }
        // From 6 units away, 60 degrees shows about 3.46 units up and down and 6.16 to each side,
        // so the grid's centres, within 5.1 by 2.89, are all in view.
        const glm::mat4 viewProjection =
            glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
            glm::lookAtLH(glm::vec3(0, 0, -6), glm::vec3(0), glm::vec3(0, 1, 0));
        render::Renderer& renderer = backend->renderer();
        // The pass holds references to the matrix, texture and instances, so they must outlive
        // each frame drawn with it.
        renderer.setScenePass([&](const glm::ivec2& size) {
            glViewport(0, 0, size.x, size.y);
            renderer.scene().drawInstances(viewProjection, "quad", texture, instances);
        });
        // Draws through the renderer directly, leaving the App's own frame work out of this case.
        const auto ms = timeFrames(frames, [&](int) { renderer.drawFrame({kWidth, kHeight}); });
        quadsMedian = median(ms);
        backend->screenshot("render_bench_quads.png");
    }
    std::printf("frames per case            %d\n", frames);
    std::printf("quality level              %d (%s)\n", level, levelName.c_str());
    std::printf(
        "(a) 12x12 field + HUD      median %.2f ms  p99 %.2f ms  (%zu mesh objects, %d draw "
        "calls)\n",
        fieldMedian, fieldP99, objects, drawCalls);
    std::printf("(b) %d quads, one call   median %.2f ms\n", kField * kField * 8, quadsMedian);
    // Above 1 the field is the slower case.
    std::printf("ratio (a)/(b)              %.2f\n", fieldMedian / quadsMedian);
    return 0;
}
