// The whole game on a headless App for tests: the game's own component registration, the
// headless driver with the game's hooks, helpers that drive screens by object name, and the
// quick match started and run to a ready field.
#pragma once

#include "engine/app.h"
#include "engine/task.h"
#include "headless_driver.h"
#include "match/cmgr.h"
#include "test_app.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace testing_support {

/// What a test folder adds to the game.
struct GameOptions {
    /// Asset folders searched after the game's own (a folder's stand-in screens).
    std::vector<std::filesystem::path> extraAssetRoots = {};
    /// false leaves the dictionary of word set 0 (the resource "mwnn") out of the assets.
    bool withDictionary = true;
};

class GameApp {
public:
    /// A game on a fresh temporary data folder.
    explicit GameApp(GameOptions options = {});
    /// A game on `dataDir`, which outlives it (a later start on the same folder).
    explicit GameApp(const std::filesystem::path& dataDir, GameOptions options = {});
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
    ~GameApp();

    engine::App& app() { return *app_; }
    lexidice::HeadlessDriver& driver() { return *driver_; }

    /// Runs one driver command and expects it to succeed.
    nlohmann::json run(const std::string& line);
    /// Runs one driver command that may fail.
    nlohmann::json tryRun(const std::string& line);
    /// The driver's dump of the active object `name` ("text", "sprite", "isOn", "active", ...).
    nlohmann::json dump(const std::string& name);
    /// Clicks or taps the active object `name` as the player would; expects it to react.
    void click(const std::string& name);
    void tap(const std::string& name);
    /// The object `name`, active or not; null when there is none.
    engine::GameObject* find(const std::string& name);
    /// The text shown by the object `name`, active or not.
    std::string text(const std::string& name);

    /// Runs frames of 1/60 s until `done` holds or `timeout` seconds of game time have passed.
    template <typename F> bool runUntil(F done, double timeout) {
        const double until = app_->clock().time() + timeout;
        while (!done()) {
            if (app_->clock().time() >= until) {
                return false;
            }
            app_->frame(1.0 / 60.0);
        }
        return true;
    }

    lexidice::Cmgr* cmgr();
    lexidice::Cmgr& loadedCmgr();
    /// Builds "settings" and "spmgr" from `settings`, loads the match screen and runs frames
    /// until the field is ready or `timeout` seconds of game time have passed.
    bool startQuickMatch(const std::string& settings, double timeout = 60.0);
    /// Runs a task of the controller to its end (judging waits for the dictionary).
    void runTask(engine::Task task, double timeout = 20.0);

private:
    void open(const std::filesystem::path& dataDir, const GameOptions& options);

    std::optional<TempDir> ownDataDir_;
    std::optional<TempDir> assetsWithoutDictionary_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<lexidice::HeadlessDriver> driver_;
};

} // namespace testing_support
