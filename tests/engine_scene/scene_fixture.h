// A headless App with a private asset folder that tests write resource files into.
#pragma once

#include "engine/app.h"
#include "engine/load_context.h"
#include "engine/resources.h"
#include "test_app.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

class SceneFixture {
protected:
    testing_support::TempDir dir;
    testing_support::TempDir assets;
    engine::App app{testing_support::testOptions(dir.path())};

    SceneFixture() { app.resources().addRootFirst(assets.path()); }

    void writeAsset(const std::string& relative, const std::string& text) {
        const auto file = assets.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

/// Enough of the screen loader for components that read plain fields and resources.
class StubLoadContext : public engine::LoadContext {
public:
    explicit StubLoadContext(engine::App& app) : app_(app) {}
    engine::App& app() override { return app_; }
    engine::Resources& resources() override { return app_.resources(); }
    const std::string& file() const override { return file_; }
    void bind(engine::Event&, const nlohmann::json&) override {}
    void objectRef(const std::string&, std::function<void(engine::GameObject&)>) override {}

private:
    engine::App& app_;
    std::string file_ = "screens/test.json";
};
