/*
 * Runs the frame loop around one window backend: it opens the window, loads the start screen, then
 * steps frames with the measured time until a stop is asked for or an option ends the run. The
 * frame log and the screenshot are handled inside the same loop, just after the step they
 * describe.
 */
#include "run_windowed.h"

#include "engine/app.h"
#include "engine/screens.h"
#include "window_backend.h"

#include <SDL.h>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace render {

int runWindowed(engine::App& app, const WindowOptions& options,
                const volatile std::sig_atomic_t* interrupted) {
    std::string error;
    auto backend = WindowBackend::open(app, options, &error);
    if (!backend) {
        app.log().errorf("no window: {}", error);
        return 1;
    }
    if (!options.startScreen.empty()) {
        (void)app.screens().loadNow(options.startScreen); // a failure is logged
    }
    std::ofstream frameLog;
    if (!options.frameLog.empty()) {
        frameLog.open(options.frameLog);
        // Checked before the loop, so a log that cannot be written ends the run with code 1 before
        // a frame is stepped.
        if (!frameLog) {
            app.log().errorf("cannot write the frame log {}", options.frameLog);
            return 1;
        }
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!app.quitRequested() && (interrupted == nullptr || *interrupted == 0)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame counts as a sixtieth of a second, not the start-up time.
        const double seconds =
            frames == 0 ? 1.0 / 60.0 : static_cast<double>(now - last) / frequency;
        // Uses the reading taken at the top of the loop, so time spent on logging counts towards
        // the next frame and none is lost.
        last = now;
        // A screen is built at the end of a frame, so the frame after shows it.
        const std::string shown = app.screens().current();
        const bool loading = app.screens().loading();
        backend->stepFrame(seconds);
        ++frames;
        if (frameLog.is_open()) {
            const double ms =
                static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / frequency;
            // The dash keeps three columns in the line when no screen is shown.
            frameLog << ms << ' ' << (shown.empty() ? "-" : shown) << ' ' << (loading ? 1 : 0)
                     << '\n';
        }
        if (options.exitAfterFirstScreenFrame && !shown.empty()) {
            std::cout << "first frame of " << shown << std::endl;
            break;
        }
        // The count already includes the frame just stepped, so a limit of 0 or 1 takes the first
        // one.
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
