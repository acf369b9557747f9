// The setup screen in a headless App, driven by object name as a player's script would.
#pragma once

#include "engine/app.h"
#include "headless_driver.h"
#include "setup/sp_loader.h"
#include "test_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace setup_test {

class SetupScreen : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<lexidice::HeadlessDriver> driver;

    void SetUp() override { open(); }
    /// A new App on the same data folder, showing the setup screen.
    void open();
    /// Runs one driver command and expects it to succeed.
    nlohmann::json run(const std::string& line);
    /// Runs one driver command that may fail.
    nlohmann::json tryRun(const std::string& line);
    lexidice::SPLoader& spmgr();
    /// The dumped object NAME ("text", "sprite", "isOn", "active", ...).
    nlohmann::json dump(const std::string& name);
    bool exists(const std::string& name);
    /// Whether the object NAME is active itself (found even when it is not).
    bool activeSelf(const std::string& name);
};

} // namespace setup_test
