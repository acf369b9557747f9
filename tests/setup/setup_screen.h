// The setup screen on the game harness, driven by object name as a player's script would.
#pragma once

#include "engine/game_object.h"
#include "game_app.h"
#include "setup/sp_loader.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace setup_test {

class SetupScreen : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::GameApp> game;

    void SetUp() override { open(); }
    /// A new game on the same data folder, showing the setup screen.
    void open() {
        game.reset();
        game = std::make_unique<testing_support::GameApp>(dir.path());
        run(R"({"load": "Scenes/spmenu"})");
    }
    engine::App& app() { return game->app(); }
    nlohmann::json run(const std::string& line) { return game->run(line); }
    nlohmann::json tryRun(const std::string& line) { return game->tryRun(line); }
    nlohmann::json dump(const std::string& name) { return game->dump(name); }
    lexidice::SPLoader& spmgr() {
        engine::GameObject* o = game->find("spmgr");
        lexidice::SPLoader* sp = o == nullptr ? nullptr : o->getComponent<lexidice::SPLoader>();
        if (sp == nullptr) {
            throw std::runtime_error("no spmgr");
        }
        return *sp;
    }
    bool exists(const std::string& name) { return app().world().find(name) != nullptr; }
    /// Whether the object NAME is active itself (found even when it is not).
    bool activeSelf(const std::string& name) {
        engine::GameObject* o = game->find(name);
        EXPECT_NE(o, nullptr) << name;
        return o != nullptr && o->activeSelf();
    }
};

} // namespace setup_test
