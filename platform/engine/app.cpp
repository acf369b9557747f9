#include "app.h"

#include "resources.h"
#include "scene/material_library.h"
#include "scene/physics.h"
#include "scene/scene_components.h"
#include "screens.h"
#include "services.h"
#include "ui/ui_components.h"
#include "ui/ui_system.h"

namespace engine {

namespace {

std::filesystem::path prefsFile(const AppOptions& o) {
    const auto& dir = o.configDir.empty() ? o.dataDir : o.configDir;
    return dir.empty() ? std::filesystem::path() : dir / "prefs.json";
}

} // namespace

App::App(AppOptions options) : options_(std::move(options)), tasks_(clock_, log_) {
    log_.setStderr(options_.logToStderr);
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        if (!log_.openFile((options_.dataDir / "log.txt").string())) {
            log_.warningf("cannot write {}", (options_.dataDir / "log.txt").string());
        }
    }
    input_.setScreenSize(options_.screenWidth, options_.screenHeight);
    prefs_ = std::make_unique<Prefs>(prefsFile(options_), log_);
    services_ = std::make_unique<Services>(log_, clock_);
    resources_ = std::make_unique<Resources>(*this, options_.assetRoots);
    world_ = std::make_unique<World>(*this);
    screens_ = std::make_unique<Screens>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    physics_ = std::make_unique<Physics>(*this);
    materials_ = std::make_unique<MaterialLibrary>(*this);
    registerSceneComponents(registry_);
    registerUiComponents(registry_);
}

App::~App() {
    shutdown();
    // Tasks go before the objects that own them; objects before the systems they use.
    tasks_.stopAll();
    // A screen still loading in the background holds objects that use the world.
    screens_->dropPending();
    world_.reset();
    tasks_.stopAll();
    // Provided services last, while the systems they reach (log, banner strip) still live.
    provided_.clear();
}

void App::shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    prefs_->save();
}

void App::frame(double seconds) {
    // Network first, so that messages that arrived count for this frame's steps.
    if (networkPump_) {
        networkPump_();
    }
    clock_.beginFrame(seconds);
    screens_->beforeFrame();
    world_->startPending();
    // As many fixed steps as the clock owes: input gestures and animations run here.
    while (clock_.nextFixedStep()) {
        world_->fixedUpdate();
    }
    clock_.endFixedSteps();
    ui_->processInput();
    world_->update();
    tasks_.runTaskPhase();
    world_->lateUpdate();
    ui_->layout();
    if (drawer_) {
        drawer_();
    }
    tasks_.runEndOfFramePhase();
    // A screen change replaces the objects only once nothing of this frame uses them.
    screens_->afterFrame();
    world_->flushDestroyed();
    input_.endFrame();
}

} // namespace engine
