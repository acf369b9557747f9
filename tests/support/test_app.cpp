#include "test_app.h"

#include <atomic>
#include <random>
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
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

engine::AppOptions testOptions(const std::filesystem::path& dataDir) {
    engine::AppOptions o;
    o.dataDir = dataDir;
    o.headless = true;
    o.logToStderr = false;
    o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
    return o;
}

void runFrames(engine::App& app, int n) {
    for (int i = 0; i < n; ++i) {
        app.frame(1.0 / 60.0);
    }
}

void runSeconds(engine::App& app, double seconds) {
    const double end = app.clock().time() + seconds - 1e-9;
    while (app.clock().time() < end) {
        app.frame(1.0 / 60.0);
    }
}

} // namespace testing_support
