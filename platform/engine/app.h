// App: one running application. It owns the world (loaded screen and persistent
// objects), the clock, input, tasks, preferences, the log, resources, screens,
// the UI system, physics, the platform services, and the services other layers
// hand it (provide<T>: the device plugin, the advertising SDK). Nothing of the engine is
// process-wide, so several Apps can run side by side in one test process.
#pragma once

#include "banner.h"
#include "clock.h"
#include "component_registry.h"
#include "input.h"
#include "log.h"
#include "prefs.h"
#include "scheduler.h"
#include "world.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;
class Screens;
class UiSystem;
class Physics;
class Services;
class MaterialLibrary;

struct AppOptions {
    /// The application's data folder (saved games, databases, log.txt).
    std::filesystem::path dataDir;
    /// Where prefs.json lives; empty means the data folder.
    std::filesystem::path configDir;
    /// Folders searched for resources, first match wins.
    std::vector<std::filesystem::path> assetRoots;
    bool headless = true;
    /// Log to stderr as well as the capture and the file.
    bool logToStderr = true;
    int screenWidth = 1280;
    int screenHeight = 720;
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const AppOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }

    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    Scheduler& tasks() { return tasks_; }
    World& world() { return *world_; }
    Prefs& prefs() { return *prefs_; }
    ComponentRegistry& registry() { return registry_; }
    Resources& resources() { return *resources_; }
    Screens& screens() { return *screens_; }
    UiSystem& ui() { return *ui_; }
    Physics& physics() { return *physics_; }
    Services& services() { return *services_; }
    MaterialLibrary& materials() { return *materials_; }
    /// The advertising banner's strip: written by the ads layer, drawn by the renderer.
    Banner& banner() { return banner_; }
    const Banner& banner() const { return banner_; }

    /// Hands the App a service of a layer the engine does not know (the device plugin, the
    /// advertising SDK), one per type; it lives until the App ends, after every object.
    template <typename T> void provide(std::shared_ptr<T> service) {
        provided_[std::type_index(typeid(T))] = std::move(service);
    }
    /// The service of type T handed to this App; null when none was.
    template <typename T> T* provided() const {
        auto it = provided_.find(std::type_index(typeid(T)));
        return it == provided_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Runs one whole frame that lasted `seconds`; the order is told in docs/frame.md.
    void frame(double seconds);

    /// Called at the start of each frame to exchange network traffic.
    void setNetworkPump(std::function<void()> pump) { networkPump_ = std::move(pump); }
    /// Draws the frame (window backend); none when headless.
    void setDrawer(std::function<void()> drawer) { drawer_ = std::move(drawer); }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Saves preferences; called when the application ends, and safe to call twice.
    void shutdown();

private:
    AppOptions options_;
    Log log_;
    Clock clock_;
    Input input_;
    Scheduler tasks_;
    ComponentRegistry registry_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Resources> resources_;
    // Before the world: the objects' components use these services until they are gone.
    std::unordered_map<std::type_index, std::shared_ptr<void>> provided_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Screens> screens_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<MaterialLibrary> materials_;
    Banner banner_;
    std::function<void()> networkPump_;
    std::function<void()> drawer_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

} // namespace engine
