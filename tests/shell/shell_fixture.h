// A whole game on a headless App, driven by the headless driver's commands.
#pragma once

#include "engine/app.h"
#include "engine/game_object.h"
#include "game_setup.h"
#include "headless_driver.h"
#include "persistent/settings.h"
#include "test_app.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace shell_testing {

struct Game {
    explicit Game(const std::filesystem::path& dir)
        : app(testing_support::testOptions(dir)), driver(app, lexidice::driverHooks()) {
        lexidice::registerGame(app);
    }
    ~Game() { app.shutdown(); }

    nlohmann::json run(const std::string& line) {
        nlohmann::json r = driver.execute(line);
        EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
        return r;
    }
    nlohmann::json dump(const std::string& name) {
        return run(R"({"dump": ")" + name + R"("})")["object"];
    }
    lexidice::Settings* settings() {
        engine::GameObject* o = app.world().find("settings");
        return o != nullptr ? o->getComponent<lexidice::Settings>() : nullptr;
    }
    /// The "npa" value of the settings object's last banner request.
    std::string npa() {
        lexidice::Settings* st = settings();
        return st != nullptr ? st->r.extra("npa").value_or("absent") : "no settings";
    }

    engine::App app;
    lexidice::HeadlessDriver driver;
};

} // namespace shell_testing
