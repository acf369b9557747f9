// records_window_bench: the records screen drawn in a window (xvfb-run + Mesa in CI), on records
// databases of 100, 10 000 and 100 000 matches, measured side by side in one run:
//   - opening: from the screen's load to its first frame on the screen (the listing included);
//   - the median and 90th-percentile frame while the list scrolls by 10 pixels a frame, and the
//     median processor time of this thread in that frame (the game's own work and the GL calls;
//     the software rasteriser's threads not included): on a busy machine the steadier figure
//     for what grows with the list;
//   - a re-sort by score of the largest list, to the frame that shows it.
// Each frame ends with glFinish, so the GPU's work counts, as in render_bench.
// Run under a display: xvfb-run -a ./records_window_bench [frames] [WxH]
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "persistent/a_state.h"
#include "records/achievement.h"
#include "records_fixture.h"
#include "render/window_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int kSorts = 3;
constexpr float kScrollStep = 10.0f; // pixels a frame, as a steady drag
constexpr int kStepsEachWay = 100;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct Figures {
    int records = 0;
    double openMs = 0.0;
    double frameMedian = 0.0;
    double frameP90 = 0.0;
    double frameCpu = 0.0;      ///< median, this thread
    double sortMs = 0.0;        ///< median of kSorts; the largest list only
    double sortListingMs = 0.0; ///< of that, the listing before the frame
};

/// One frame of the App, finished on the GPU; its wall time in ms, and this thread's processor
/// time in `cpuMs`.
double timedFrame(engine::App& app, double* cpuMs = nullptr) {
    const auto t0 = Clock::now();
    const double cpu0 = threadCpuMs();
    app.frame(1.0 / 60.0);
    glFinish();
    if (cpuMs != nullptr) {
        *cpuMs = threadCpuMs() - cpu0;
    }
    return msSince(t0);
}

bool measure(int records, int frames, const render::WindowOptions& window, bool sort, Figures& out,
             std::string& error) {
    const auto dir = records_bench::makeDatabase(records);
    auto app = records_bench::makeApp(dir, false, window.width, window.height);
    auto backend = render::WindowBackend::open(*app, window, &error);
    if (!backend) {
        return false;
    }
    out.records = records;
    // The records screen opens from a running game: its window has drawn screens before.
    (void)app->screens().loadNow("Scenes/about");
    for (int i = 0; i < 3; ++i) {
        timedFrame(*app);
    }
    const auto t0 = Clock::now();
    (void)app->screens().loadNow("Scenes/achievements");
    app->frame(1.0 / 60.0);
    glFinish();
    out.openMs = msSince(t0);
    auto* screen = app->world().find("Main Camera")->getComponent<lexidice::Achievement>();
    if (screen == nullptr || !screen->a || screen->a->rcnt != records) {
        error = "the screen did not list every record";
        return false;
    }
    engine::GameObject* view = app->world().find("records");
    auto* scroll = view != nullptr ? view->getComponent<engine::ScrollRect>() : nullptr;
    if (scroll == nullptr) {
        error = "no scroll view \"records\"";
        return false;
    }
    scroll->setNormalizedPosition({0.0f, 1.0f});
    const glm::vec2 at(static_cast<float>(window.width) / 2.0f,
                       static_cast<float>(window.height) / 2.0f);
    auto scrollOnce = [&](int i) {
        // Up the screen first (the rows below come into view), then back, and so on.
        const float way = (i / kStepsEachWay) % 2 == 0 ? 1.0f : -1.0f;
        scroll->drag(at, at + glm::vec2(0.0f, way * kScrollStep));
    };
    for (int i = 0; i < 20; ++i) { // warm-up: shaders, glyphs, uploads
        scrollOnce(i);
        timedFrame(*app);
    }
    std::vector<double> ms;
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) {
        scrollOnce(i);
        double cpuMs = 0.0;
        ms.push_back(timedFrame(*app, &cpuMs));
        cpu.push_back(cpuMs);
    }
    out.frameMedian = percentile(ms, 0.5);
    out.frameP90 = percentile(ms, 0.9);
    out.frameCpu = percentile(cpu, 0.5);
    backend->screenshot("records_window_" + std::to_string(records) + ".png");
    if (sort) {
        std::vector<double> sorts;
        std::vector<double> listings;
        for (int i = 0; i < kSorts; ++i) {
            const auto s0 = Clock::now();
            screen->defQB("oscores");
            listings.push_back(msSince(s0));
            app->frame(1.0 / 60.0);
            glFinish();
            sorts.push_back(msSince(s0));
        }
        out.sortMs = percentile(sorts, 0.5);
        out.sortListingMs = percentile(listings, 0.5);
    }
    app->shutdown();
    std::filesystem::remove_all(dir);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    render::WindowOptions window;
    window.width = 1280;
    window.height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &window.width, &window.height) != 2) {
        std::fprintf(stderr, "records_window_bench: size as WxH, e.g. 720x1280\n");
        return 2;
    }
    window.hidden = true;
    window.vsync = false;
    const int sizes[] = {100, 10000, 100000};
    std::vector<Figures> figures;
    for (const int records : sizes) {
        Figures f;
        std::string error;
        if (!measure(records, frames, window, records == sizes[2], f, error)) {
            std::fprintf(stderr, "records_window_bench: %d records: %s (run under xvfb-run)\n",
                         records, error.c_str());
            return 1;
        }
        figures.push_back(f);
    }
    std::printf("records screen in a window, %dx%d, %d frames per case\n", window.width,
                window.height, frames);
    std::printf("%-10s %12s %14s %12s %12s\n", "records", "open ms", "frame ms", "p90 ms",
                "cpu ms");
    for (const Figures& f : figures) {
        std::printf("%-10d %12.1f %14.2f %12.2f %12.2f\n", f.records, f.openMs, f.frameMedian,
                    f.frameP90, f.frameCpu);
    }
    const Figures& small = figures.front();
    const Figures& large = figures.back();
    std::printf("frame ratio 100000/100    %.2f   (target <= 1.2)\n",
                large.frameMedian / small.frameMedian);
    std::printf("cpu ratio 100000/100      %.2f   (this thread's part of the frame)\n",
                large.frameCpu / small.frameCpu);
    std::printf("frame at 100000           %.2f ms (target <= 16)\n", large.frameMedian);
    std::printf("re-sort of 100000         %.1f ms (target <= 500; listing %.1f, frame %.1f)\n",
                large.sortMs, large.sortListingMs, large.sortMs - large.sortListingMs);
    std::printf("opening with 10000        %.1f ms (target <= 100)\n", figures[1].openMs);
    return 0;
}
