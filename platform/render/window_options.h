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
    std::string title = "lexidice";
};

} // namespace render
