// WindowOptions: how the window backend opens its window and when it stops.
#pragma once

#include <string>

namespace render {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Not shown on screen (tests, benchmarks); drawing and read-back work the same.
    bool hidden = false;
    /// When set, the frame after `frames` frames is written to this PNG and the run ends.
    std::string screenshot;
    int frames = 1;
    /// Built as soon as the window is open, so that the first frame already shows it (a
    /// screen requested with Screens::load appears only in the frame after the first).
    std::string startScreen;
    /// Ends the run once the first frame of the first loaded screen is on screen, after
    /// printing "first frame of SCREEN" to standard output (start-up benchmarks).
    bool exitAfterFirstScreenFrame = false;
    /// When set, one line per frame goes to this file: the frame's wall time in milliseconds
    /// (events, game, drawing and swap), the screen it showed and whether a screen was
    /// loading in the background.
    std::string frameLog;
    std::string title = "lexidice";
};

} // namespace render
