/*
 * Turns argv into a ParseResult. CLI11 writes most values straight into a LaunchOptions, while the
 * window size and vsync pass through local strings that are converted once the parse has
 * succeeded. A result without options means the program should print the text and leave with the
 * given code, which covers --help and --version as well as errors.
 */
#include "launch_options.h"

#include "lexidice/version.h"

#include <CLI/CLI.hpp>
#include <regex>
#include <sstream>

namespace lexidice {

ParseResult parseCommandLine(int argc, const char* const* argv) {
    LaunchOptions o;
    CLI::App cli{"lexidice: a word game on a field of letter dice", "lexidice"};
    cli.set_version_flag("--version", std::string("lexidice ") + kVersionText);
    // Options bind by reference to fields of `o`, so an option that is not given leaves the
    // default from LaunchOptions in place.
    cli.add_flag("--headless", o.headless,
                 "Run without a window on a virtual clock (1/60 s a frame)");
    cli.add_option("--script", o.script,
                   "Driver commands, one JSON object per line ('-' = stdin); with a window, each "
                   "frame is drawn");
    cli.add_option("--data-dir", o.dataDir, "Data folder (saved games, records, log, preferences)");
    cli.add_flag("--strict", o.strict, "Exit non-zero at the first failed headless command");
    cli.add_option("--screen", o.screen, "Screen to start on")->capture_default_str();
    cli.add_option("--match", o.match, "Start a single-player match: size=5,density=0.15,...");
    cli.add_option("--lobby", o.lobby,
                   "Start the lobby: host,port=7777,players=2,... or join=127.0.0.1:7777,name=BOB "
                   "(add ready to get ready at once)");
    // Test only, left out of --help: crashes on purpose once the game is up.
    cli.add_option("--crash-test", o.crashTest, "")
        ->check(CLI::IsMember({"segv", "bus", "fpe", "ill", "abort"}))
        ->group("");
    // Windowed mode is already the default, so this flag is kept only to detect a contradiction
    // with --fullscreen.
    bool windowed = false;
    cli.add_flag("--windowed", windowed, "Run in a window (the default)");
    cli.add_flag("--fullscreen", o.fullscreen, "Run full screen");
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 1280x720)");
    std::string vsync = "on";
    cli.add_option("--vsync", vsync, "Wait for the display's refresh: on|off")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--screenshot", o.screenshot,
                   "Write the frame after --frames frames to FILE.png and exit");
    cli.add_option("--frames", o.frames, "Frames to run before --screenshot")
        ->check(CLI::PositiveNumber);
    // Benchmarks only, left out of --help.
    cli.add_flag("--exit-after-first-frame", o.exitAfterFirstFrame, "")->group("");
    cli.add_option("--frame-log", o.frameLog, "")->group("");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // CLI11 also throws for --help and --version. exit() puts their text in `out` and returns
        // 0, and puts error messages in `err` with a non-zero code.
        const int code = cli.exit(e, out, err);
        return {std::nullopt, code, out.str() + err.str()};
    }
    if (windowed && o.fullscreen) {
        return {std::nullopt, 2, "--windowed and --fullscreen exclude each other\n"};
    }
    if (!size.empty()) {
        std::smatch m;
        // The whole string must match, so 1280x720 passes while 1280X720 and 5x720 are refused. At
        // most five digits a side keeps std::stoi within int.
        if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            return {std::nullopt, 2, "--size wants WxH, for example 1280x720\n"};
        }
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
    }
    o.vsync = vsync == "on";
    return {o, 0, {}};
}

} // namespace lexidice
