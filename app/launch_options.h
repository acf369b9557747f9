// LaunchOptions: what the command line asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lexidice {

struct LaunchOptions {
    bool headless = false;
    std::string script;  ///< headless command file, "-" for standard input
    std::string dataDir; ///< empty: LEXIDICE_DATA_DIR, then the XDG data folder
    bool strict = false;
    std::string screen = "Scenes/menu";
    std::string match;     ///< quick match settings "size=5,density=0.15,..."
    std::string lobby;     ///< lobby role "host,port=7777,..." or "join=ADDRESS:PORT,..."
    std::string crashTest; ///< test only: crash on purpose ("segv", "abort", ...)
    // Window.
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    std::string screenshot; ///< write the frame after `frames` frames to this PNG and exit
    int frames = 1;
    // Start-up and frame-time benchmarks.
    bool exitAfterFirstFrame = false; ///< stop once the start screen's first frame is shown
    std::string frameLog;             ///< write each frame's time and screen to this file
};

struct ParseResult {
    std::optional<LaunchOptions> options; ///< none: exit with `exitCode` after printing `output`
    int exitCode = 0;
    std::string output;
};

ParseResult parseCommandLine(int argc, const char* const* argv);

} // namespace lexidice
