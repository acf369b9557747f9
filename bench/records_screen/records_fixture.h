// A records database of many matches for the records screen's benches, and an App that runs the
// game's screens on it (headless, or drawn into a window by a backend the caller opens).
#pragma once

#include "engine/app.h"

#include <filesystem>
#include <memory>

namespace records_bench {

/// The game's App on the data folder `dir`, with the device bridge on "settings".
std::unique_ptr<engine::App> makeApp(const std::filesystem::path& dir, bool headless = true,
                                     int width = 1280, int height = 720);

/// A fresh data folder whose records database holds `count` matches by 20 players, a tenth of
/// them multiplayer, with every kind of limit and direction.
std::filesystem::path makeDatabase(int count);

} // namespace records_bench
