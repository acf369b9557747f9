// A whole game on the game harness, with the settings object's banner request at hand.
#pragma once

#include "engine/game_object.h"
#include "game_app.h"
#include "persistent/settings.h"

#include <gtest/gtest.h>
#include <string>

namespace shell_testing {

struct Game : testing_support::GameApp {
    using GameApp::GameApp;

    lexidice::Settings* settings() {
        engine::GameObject* o = app().world().find("settings");
        return o != nullptr ? o->getComponent<lexidice::Settings>() : nullptr;
    }
    /// The "npa" value of the settings object's last banner request.
    std::string npa() {
        lexidice::Settings* st = settings();
        return st != nullptr ? st->r.extra("npa").value_or("absent") : "no settings";
    }
};

} // namespace shell_testing
