// A headless App with an extra asset root in a temporary folder, small
// components that record what happens to them, and helpers to write screens.
#pragma once

#include "engine/app.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/load_context.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "test_app.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace screens_test {

/// Records its lifecycle and the calls of its operation "poke" into a shared log.
struct Probe : engine::ComponentOf<Probe> {
    static constexpr const char* kTypeName = "Probe";
    std::vector<std::string>* log = nullptr;
    std::string label;
    engine::GameObject* peer = nullptr;

    Probe() {
        expose("poke", [](Component& self, const nlohmann::json& args) {
            auto& p = static_cast<Probe&>(self);
            p.log->push_back(p.gameObject().name() + ":poke" + args.dump());
        });
    }
    void load(const nlohmann::json& fields, engine::LoadContext& context) override {
        label = fields.value("label", "");
        if (fields.contains("peer")) {
            context.objectRef(fields["peer"].get<std::string>(),
                              [this](engine::GameObject& o) { peer = &o; });
        }
    }
    void awake() override { log->push_back(gameObject().name() + ":awake"); }
    void lateUpdate() override {
        if (traceLate) {
            log->push_back(gameObject().name() + ":late");
        }
    }
    void onDestroy() override { log->push_back(gameObject().name() + ":destroy"); }
    bool traceLate = false;
};

/// A control: its event "onClick" carries the bindings of the screen file. With
/// "clickOnUpdate" it fires itself in its first update, as a pressed button would.
struct Clicker : engine::ComponentOf<Clicker> {
    static constexpr const char* kTypeName = "Clicker";
    engine::Event onClick;
    bool clickOnUpdate = false;

    void load(const nlohmann::json& fields, engine::LoadContext& context) override {
        if (auto it = fields.find("onClick"); it != fields.end()) {
            context.bind(onClick, *it);
        }
        clickOnUpdate = fields.value("clickOnUpdate", false);
    }
    void update() override {
        if (clickOnUpdate) {
            clickOnUpdate = false;
            onClick.invoke();
        }
    }
};

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        app.resources().addRootFirst(root());
        app.registry().add("Probe", [this] {
            auto p = std::make_unique<Probe>();
            p->log = &log;
            return p;
        });
        app.registry().add<Clicker>();
    }

    std::filesystem::path root() const { return dir.path() / "assets"; }

    void write(const std::string& relative, const std::string& text) {
        const auto file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void writeScreen(const std::string& name, const nlohmann::json& objects) {
        write("screens/" + name + ".json", nlohmann::json{{"objects", objects}}.dump(2));
    }

    engine::GameObject* find(std::string_view name) {
        return app.world().findIncludingInactive(name);
    }
    bool logged(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    testing_support::TempDir dir;
    std::vector<std::string> log;
    engine::App app{testing_support::testOptions(dir.path() / "data")};
};

} // namespace screens_test
