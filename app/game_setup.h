// Setting the game up on an App and running it with the chosen backend.
#pragma once

#include "launch_options.h"

#include <csignal>
#include <memory>

namespace engine {
class App;
struct AppOptions;
} // namespace engine

namespace lexidice {

struct DriverHooks;

/// The App's options for these launch options (data folder, assets, size).
engine::AppOptions appOptions(const LaunchOptions& options, const char* argv0);
/// Hands the App its device plugin and advertising SDK, registers every component type the
/// game's screens use, and clears the data folder of saves a killed process left unfinished.
void registerGame(engine::App& app);
/// The driver's hooks into the UI, the 3D scene and the match.
DriverHooks driverHooks();
/// Runs the game until it quits; returns the process exit code.
int runGame(const LaunchOptions& options, const char* argv0,
            volatile std::sig_atomic_t* interrupted);

} // namespace lexidice
