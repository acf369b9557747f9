// The game harness with the device bridge on "settings" and a records database filled by the
// test, for the records screen's tests.
#pragma once

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/world.h"
#include "game_app.h"
#include "persistent/a_state.h"
#include "persistent/android_caller.h"
#include "records/achievement.h"

#include <gtest/gtest.h>
#include <string>

// Gives each test its own game, with helpers to fill the records database and to reach the scene.
// SetUp() creates the "settings" object, save() writes records, and open() loads the screen and
// runs two frames. The lookups find objects by name among the hidden ones too, so closed panels
// can be examined. A derived fixture that overrides SetUp() calls this one first.
class RecordsScreen : public ::testing::Test {
protected:
    testing_support::GameApp game;
    // Declared after game because it is initialised from it.
    engine::App& app = game.app();
    lexidice::AndroidCaller* ac = nullptr;

    void SetUp() override {
        engine::GameObject& settings = app.world().create("settings");
        ac = &settings.addComponent<lexidice::AndroidCaller>();
        // Keeps the object alive when open() loads another scene.
        app.world().dontDestroyOnLoad(settings);
    }

    /// Writes one record; `n` makes the field hash unique.
    void save(int n, const std::string& name, int score, int size, int players = 1, int errors = 0,
              int letters = 0) {
        lexidice::MatchRecord r;
        // Seven digits and 25 letters give the 32 characters of an MD5 text.
        r.md5 = std::to_string(1000000 + n) + std::string(25, 'a');
        r.name = name;
        r.score = score;
        r.size = size;
        r.errors = errors;
        r.count_of_players = players;
        r.position = 1;
        r.lc = letters;
        // Whole division: 45 letters count as 11 words.
        r.wc = letters / 4;
        lexidice::AState(app).saveRecord(r);
    }

    void open() {
        ASSERT_FALSE(app.screens().loadNow("Scenes/achievements").has_value());
        testing_support::runFrames(app, 2);
    }
    lexidice::Achievement& screen() {
        engine::GameObject* cam = app.world().find("Main Camera");
        EXPECT_NE(cam, nullptr);
        return *cam->getComponent<lexidice::Achievement>();
    }
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* o = app.world().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <typename T> T& component(const std::string& name) {
        T* c = object(name).getComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
};
