// A headless App with the game registered for the network benches: it listens on 127.0.0.1
// only and never looks a name up.
#pragma once

#include "engine/app.h"
#include "game_setup.h"
#include "netlayer/node.h"

#include <filesystem>
#include <memory>

namespace bench_support {

/// Needs LEXIDICE_SOURCE_ASSETS and LEXIDICE_GENERATED_ASSETS from the bench's target.
inline std::unique_ptr<engine::App> loopbackGameApp(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    engine::AppOptions o;
    o.dataDir = dir;
    o.headless = true;
    o.logToStderr = false;
    o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
    auto app = std::make_unique<engine::App>(o);
    lexidice::registerGame(*app);
    netlayer::Node& node = netlayer::Node::of(*app);
    node.settings().bindAddress = {127, 0, 0, 1};
    node.setResolver(std::make_unique<netlayer::NumericResolver>());
    return app;
}

} // namespace bench_support
