#include "run_windowed.h"

#include "engine/app.h"
#include "window_backend.h"

#include <SDL.h>

namespace render {

int runWindowed(engine::App& app, const WindowOptions& options,
                const volatile std::sig_atomic_t* interrupted) {
    std::string error;
    auto backend = WindowBackend::open(app, options, &error);
    if (!backend) {
        app.log().errorf("no window: {}", error);
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!app.quitRequested() && (interrupted == nullptr || *interrupted == 0)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame counts as a sixtieth of a second, not the start-up time.
        const double seconds =
            frames == 0 ? 1.0 / 60.0 : static_cast<double>(now - last) / frequency;
        last = now;
        backend->stepFrame(seconds);
        ++frames;
        if (!options.screenshot.empty() && frames >= options.frames) {
            const std::string why = backend->screenshot(options.screenshot);
            if (!why.empty()) {
                app.log().errorf("screenshot: {}", why);
                return 2;
            }
            app.log().infof("screenshot written to {}", options.screenshot);
            break;
        }
    }
    return 0;
}

} // namespace render
