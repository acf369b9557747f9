// A headless App on a fresh temporary data folder, for tests.
#pragma once

#include "engine/app.h"

#include <filesystem>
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

} // namespace testing_support
