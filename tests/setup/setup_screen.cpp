/*
 * Starts the game on the test's data folder and plays it through one-line JSON commands. Commands
 * go to the driver, while the lookups read the app's world directly, so both see the same running
 * game. open() has to come first, since everything else uses what it creates.
 */
#include "setup_screen.h"

#include "engine/game_object.h"
#include "game_setup.h"

namespace setup_test {

void SetupScreen::open() {
    // The driver was built on the app, so it goes before it.
    driver.reset();
    app.reset();
    app = std::make_unique<engine::App>(testing_support::testOptions(dir.path()));
    lexidice::registerGame(*app);
    driver = std::make_unique<lexidice::HeadlessDriver>(*app, lexidice::driverHooks());
    run(R"({"load": "Scenes/spmenu"})");
}

nlohmann::json SetupScreen::tryRun(const std::string& line) {
    return driver->execute(line);
}

nlohmann::json SetupScreen::run(const std::string& line) {
    nlohmann::json r = driver->execute(line);
    // An answer without "ok" counts as failed; the test still continues.
    EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
    return r;
}

lexidice::SPLoader& SetupScreen::spmgr() {
    engine::GameObject* o = app->world().findIncludingInactive("spmgr");
    lexidice::SPLoader* sp = o == nullptr ? nullptr : o->getComponent<lexidice::SPLoader>();
    // Throwing ends the test here, as a reference cannot be null.
    if (sp == nullptr) {
        throw std::runtime_error("no spmgr");
    }
    return *sp;
}

nlohmann::json SetupScreen::dump(const std::string& name) {
    nlohmann::json r = driver->execute(nlohmann::json{{"dump", name}}.dump());
    EXPECT_TRUE(r.value("ok", false)) << name << ": " << r.dump();
    return r.value("object", nlohmann::json::object());
}

bool SetupScreen::exists(const std::string& name) {
    return app->world().find(name) != nullptr;
}

bool SetupScreen::activeSelf(const std::string& name) {
    engine::GameObject* o = app->world().findIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return o != nullptr && o->activeSelf();
}

} // namespace setup_test
