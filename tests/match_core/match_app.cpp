/*
 * Builds an engine App over test assets and drives it frame by frame from test code. The
 * constructor settles the list of asset roots before it creates the App from those options, then
 * registers four groups of components, which must be in place before a screen is loaded. start
 * prepares the settings, loads the screen and runs frames until the controller has loaded or its
 * dictionary has failed. runTask needs that controller to host its coroutine, so it comes after a
 * successful start.
 */
#include "match_app.h"

#include "cube/cube_components.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "match/match_components.h"
#include "persistent/persistent_components.h"
#include "setup/quick_match.h"
#include "setup/setup_components.h"
#include "shell/shell_components.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace match_test {

MatchApp::MatchApp(bool withDictionary) {
    engine::AppOptions o = testing_support::testOptions(dir_.path());
    if (!withDictionary) {
        // The generated assets without the dictionary: links to everything else.
        const std::filesystem::path generated = o.assetRoots.at(1);
        const std::filesystem::path copy = dir_.path() / "assets-without-mwnn";
        std::filesystem::create_directories(copy);
        for (const auto& entry : std::filesystem::directory_iterator(generated)) {
            if (entry.path().filename() != "mwnn.bytes") {
                std::filesystem::create_symlink(entry.path(), copy / entry.path().filename());
            }
        }
        o.assetRoots.at(1) = copy;
    }
    // The stand-in die comes last, so the game's own prefab wins when it exists.
    o.assetRoots.emplace_back(LEXIDICE_MATCH_TEST_DATA);
    app_ = std::make_unique<engine::App>(o);
    lexidice::registerMatchComponents(app_->registry());
    lexidice::registerShellComponents(app_->registry());
    lexidice::registerSetupComponents(app_->registry());
    lexidice::registerCubeComponents(app_->registry());
}

lexidice::Cmgr* MatchApp::cmgr() {
    engine::GameObject* o = app_->world().findIncludingInactive("Cmgr");
    return o == nullptr ? nullptr : o->getComponent<lexidice::Cmgr>();
}

lexidice::Cmgr& MatchApp::loadedCmgr() {
    lexidice::Cmgr* c = cmgr();
    if (c == nullptr) {
        throw std::runtime_error("no Cmgr");
    }
    return *c;
}

bool MatchApp::start(const std::string& settings, double timeout) {
    const std::string screen = lexidice::prepareQuickMatch(*app_, settings);
    if (auto error = app_->screens().loadNow(screen)) {
        ADD_FAILURE() << *error;
        return false;
    }
    // The controller is looked up again on each check because it may not exist yet. A failed
    // dictionary also ends the wait, and the second test of loaded then turns that case into
    // false.
    return runUntil([this] { return cmgr() != nullptr && (cmgr()->loaded || cmgr()->dictFailed); },
                    timeout) &&
           cmgr()->loaded;
}

void MatchApp::runTask(engine::Task task, double timeout) {
    bool done = false;
    // The task and the flag are parameters, not captures, so the coroutine frame itself owns the
    // inner task across suspensions.
    auto wrapper = [](engine::Task inner, bool& flag) -> engine::Task {
        co_await inner;
        flag = true;
    };
    loadedCmgr().startTask(wrapper(std::move(task), done));
    ASSERT_TRUE(runUntil([&] { return done; }, timeout)) << "task did not end";
}

std::string MatchApp::text(const std::string& name) {
    engine::GameObject* o = app_->world().findIncludingInactive(name);
    auto* t = o == nullptr ? nullptr : o->getComponent<engine::Text>();
    // A missing object gives a marker with its name, so it can't pass for an empty text.
    return t == nullptr ? "<no text " + name + ">" : t->text;
}

} // namespace match_test
