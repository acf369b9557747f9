// A headless App on a fresh temporary data folder, for tests.
#pragma once

#include "engine/app.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

engine::AppOptions testOptions(const std::filesystem::path& dataDir);

/// Runs `n` frames of 1/60 s.
void runFrames(engine::App& app, int n);
/// Runs frames of 1/60 s until `seconds` of game time have passed.
void runSeconds(engine::App& app, double seconds);
/// Runs frames of 1/60 s until `done` holds, for what another thread (the device plugin's)
/// answers: gives up after `limit` of real time, however few frames that took. Returns `done()`.
bool runFramesUntil(engine::App& app, const std::function<bool()>& done,
                    std::chrono::steady_clock::duration limit = std::chrono::seconds(10));

} // namespace testing_support
