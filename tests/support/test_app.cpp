/*
 * Supplies tests with scratch folders, options for a headless app and loops that step it by 1/60
 * s. The loops stop by frame count, by game time, or by real time where another thread has to
 * answer.
 */
#include "test_app.h"

#include <atomic>
#include <random>
#include <thread>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("lexidice-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

engine::AppOptions testOptions(const std::filesystem::path& dataDir) {
    engine::AppOptions o;
    o.dataDir = dataDir;
    o.headless = true;
    o.logToStderr = false;
    // The order matters: GameApp::open() replaces entry 1 when a test leaves out the dictionary.
    o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
    return o;
}

void runFrames(engine::App& app, int n) {
    for (int i = 0; i < n; ++i) {
        app.frame(1.0 / 60.0);
    }
}

void runSeconds(engine::App& app, double seconds) {
    // Sixty steps of 1/60 can add up to just under 1, and without the small margin one second
    // could take a 61st frame.
    const double end = app.clock().time() + seconds - 1e-9;
    while (app.clock().time() < end) {
        app.frame(1.0 / 60.0);
    }
}

bool runFramesUntil(engine::App& app, const std::function<bool()>& done,
                    std::chrono::steady_clock::duration limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        app.frame(1.0 / 60.0);
        // Leaves the other thread time to answer instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing_support
