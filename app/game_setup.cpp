#include "game_setup.h"

#include "crash/crash_reporter.h"
#include "cube/cube_components.h"
#include "engine/app.h"
#include "engine/screens.h"
#include "headless_driver.h"
#include "lexidice/version.h"
#include "match/match_components.h"
#include "match/saved_game_file.h"
#include "net/lobby_launch.h"
#include "net/net_components.h"
#include "paths.h"
#include "persistent/device_link.h"
#include "persistent/persistent_components.h"
#include "persistent/settings.h"
#include "persistent/settings_object.h"
#include "records/records_components.h"
#include "setup/quick_match.h"
#include "setup/setup_components.h"
#include "shell/shell_components.h"
#include "wordnet/definitions.h"

#include <fstream>
#include <iostream>

// The backend choice: the window and sound backends, or headless.
#include "audio/mixer_audio_backend.h"
#include "render/run_windowed.h"
#include "render/window_backend.h"

namespace lexidice {

engine::AppOptions appOptions(const LaunchOptions& options, const char* argv0) {
    engine::AppOptions o;
    o.dataDir = dataFolder(options.dataDir);
    o.configDir = configFolder(options.dataDir);
    o.assetRoots = assetRoots(argv0);
    o.headless = options.headless;
    // Headless results go to stdout; keep stderr for the log.
    o.logToStderr = true;
    o.screenWidth = options.width;
    o.screenHeight = options.height;
    return o;
}

void registerGame(engine::App& app) {
    // The App owns the device plugin and the advertising SDK; the persistent components that
    // use them (AndroidCaller, Settings) only hold the App's.
    provideDeviceLink(app);
    provideAdvertising(app);
    app.provide(std::make_shared<wordnet::Definitions>(
        wordnet::Definitions::defaultFolder(),
        [&app](const std::string& line) { app.log().warning(line); }));
    registerPersistentComponents(app.registry());
    registerMatchComponents(app.registry());
    registerShellComponents(app.registry());
    registerSetupComponents(app.registry());
    registerRecordsComponents(app.registry());
    registerCubeComponents(app.registry());
    registerNetComponents(app.registry());
    // Saves cut short by a kill leave their temporary files behind; each start clears them.
    for (const auto& file : removeInterruptedSaves(app.dataDir())) {
        app.log().info("Removed the unfinished save " + file.string());
    }
}

namespace {

int runHeadless(engine::App& app, const LaunchOptions& options,
                volatile std::sig_atomic_t* interrupted, DriverHooks hooks = driverHooks()) {
    std::ofstream frameLog;
    if (!options.frameLog.empty()) {
        frameLog.open(options.frameLog);
        if (!frameLog) {
            std::cerr << "cannot write the frame log " << options.frameLog << "\n";
            return 2;
        }
        // The same lines as the window's loop writes. A screen changes at a frame's end, so
        // the one drawn and its loading flag are those from before the frame.
        hooks.frameTimed = [&frameLog, shown = app.screens().current(),
                            loading = app.screens().loading()](engine::App& a, double ms) mutable {
            frameLog << ms << ' ' << (shown.empty() ? "-" : shown) << ' ' << (loading ? 1 : 0)
                     << '\n';
            shown = a.screens().current();
            loading = a.screens().loading();
        };
    }
    HeadlessDriver driver(app, std::move(hooks));
    driver.frames(1); // the start screen is built at the end of the first frame
    if (options.script.empty()) {
        while (!app.quitRequested() && (interrupted == nullptr || *interrupted == 0)) {
            driver.frames(1);
        }
        return 0;
    }
    if (options.script == "-") {
        return driver.run(std::cin, std::cout, options.strict);
    }
    std::ifstream in(options.script);
    if (!in) {
        std::cerr << "cannot read the script " << options.script << "\n";
        return 2;
    }
    return driver.run(in, std::cout, options.strict);
}

int runWindow(engine::App& app, const LaunchOptions& options, const std::string& screen,
              volatile std::sig_atomic_t* interrupted) {
    audio::installMixerAudio(app);
    render::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.vsync = options.vsync;
    window.screenshot = options.screenshot;
    window.frames = options.frames;
    window.exitAfterFirstScreenFrame = options.exitAfterFirstFrame;
    window.frameLog = options.frameLog;
    if (options.script.empty()) {
        window.startScreen = screen;
        return render::runWindowed(app, window, interrupted);
    }
    app.screens().load(screen);
    // A script with a window: the driver steps the frames, each one drawn, and can take
    // screenshots.
    std::string error;
    auto backend = render::WindowBackend::open(app, window, &error);
    if (!backend) {
        std::cerr << "no window: " << error << "\n";
        return 1;
    }
    DriverHooks hooks = driverHooks();
    hooks.screenshot = [&backend](engine::App&, const std::string& file) {
        return backend->screenshot(file);
    };
    return runHeadless(app, options, interrupted, std::move(hooks));
}

} // namespace

int runGame(const LaunchOptions& options, const char* argv0,
            volatile std::sig_atomic_t* interrupted) {
    engine::App app(appOptions(options, argv0));
    app.log().infof("lexidice {} starting; data folder {}", kVersionText, app.dataDir().string());
    crash::attachCrashReporter(app, kVersionText);
    if (!options.crashTest.empty()) {
        app.log().warning("Crashing on purpose: " + options.crashTest);
        crash::crashOnPurpose(options.crashTest);
    }
    registerGame(app);
    std::string screen = options.screen;
    if (!options.lobby.empty()) {
        try {
            screen = prepareLobbyLaunch(app, parseLobbyLaunch(options.lobby));
        } catch (const LobbyLaunchError& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    } else if (!options.match.empty()) {
        try {
            screen = prepareQuickMatch(app, options.match);
        } catch (const QuickMatchError& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    } else if (screen != "Scenes/menu") {
        // Every screen but the menu expects what the menu's first start leaves behind.
        ensureSettingsObject(app);
    }
    int code = 0;
    if (options.headless) {
        if (!options.screenshot.empty()) {
            std::cerr << "--screenshot needs a window (run without --headless)\n";
            return 2;
        }
        app.screens().load(screen);
        code = runHeadless(app, options, interrupted);
    } else {
        code = runWindow(app, options, screen, interrupted);
    }
    app.shutdown();
    return code;
}

} // namespace lexidice
