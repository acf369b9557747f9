/*
 * Builds a complete game on a headless app and drives it with text commands. Both constructors end
 * in open(), which settles the asset folders, creates the app, registers the game on it and then
 * attaches the driver. Some helpers turn an object's name into a driver command, while others
 * search the world directly and so find inactive objects too. Quick matches and controller tasks
 * advance by running frames until a condition holds or game time runs out.
 */
#include "game_app.h"

#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game_setup.h"
#include "setup/quick_match.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace testing_support {

namespace {

/// A folder of links to everything in `generated` but the dictionary.
void linkAllButTheDictionary(const std::filesystem::path& generated,
                             const std::filesystem::path& copy) {
    // Visits the top level only, so a subfolder is linked whole. A relative path would be resolved
    // from the link's own folder, so `generated` should be absolute.
    for (const auto& entry : std::filesystem::directory_iterator(generated)) {
        if (entry.path().filename() != "mwnn.bytes") {
            std::filesystem::create_symlink(entry.path(), copy / entry.path().filename());
        }
    }
}

} // namespace

GameApp::GameApp(GameOptions options) {
    ownDataDir_.emplace();
    open(ownDataDir_->path(), options);
}

GameApp::GameApp(const std::filesystem::path& dataDir, GameOptions options) {
    open(dataDir, options);
}

// The driver goes before the App it drives.
GameApp::~GameApp() {
    driver_.reset();
    app_.reset();
}

void GameApp::open(const std::filesystem::path& dataDir, const GameOptions& options) {
    engine::AppOptions o = testOptions(dataDir);
    if (!options.withDictionary) {
        // Root 1 is the generated folder in testOptions(). The folder of links takes its place
        // before extra roots are appended, and the real assets stay untouched.
        assetsWithoutDictionary_.emplace();
        linkAllButTheDictionary(o.assetRoots.at(1), assetsWithoutDictionary_->path());
        o.assetRoots.at(1) = assetsWithoutDictionary_->path();
    }
    o.assetRoots.insert(o.assetRoots.end(), options.extraAssetRoots.begin(),
                        options.extraAssetRoots.end());
    app_ = std::make_unique<engine::App>(o);
    lexidice::registerGame(*app_);
    driver_ = std::make_unique<lexidice::HeadlessDriver>(*app_, lexidice::driverHooks());
}

nlohmann::json GameApp::run(const std::string& line) {
    nlohmann::json r = driver_->execute(line);
    EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
    return r;
}

nlohmann::json GameApp::tryRun(const std::string& line) {
    return driver_->execute(line);
}

nlohmann::json GameApp::dump(const std::string& name) {
    // Building the command as JSON keeps quotes in a name escaped. A reply without "object" yields
    // an empty object.
    return run(nlohmann::json{{"dump", name}}.dump()).value("object", nlohmann::json::object());
}

void GameApp::click(const std::string& name) {
    run(nlohmann::json{{"click", name}}.dump());
}

void GameApp::tap(const std::string& name) {
    run(nlohmann::json{{"tap", name}}.dump());
}

engine::GameObject* GameApp::find(const std::string& name) {
    return app_->world().findIncludingInactive(name);
}

std::string GameApp::text(const std::string& name) {
    engine::GameObject* o = find(name);
    auto* t = o == nullptr ? nullptr : o->getComponent<engine::Text>();
    // A marker with the name makes a failed comparison say which text was missing.
    return t == nullptr ? "<no text " + name + ">" : t->text.str();
}

lexidice::Cmgr* GameApp::cmgr() {
    engine::GameObject* o = find("Cmgr");
    return o == nullptr ? nullptr : o->getComponent<lexidice::Cmgr>();
}

lexidice::Cmgr& GameApp::loadedCmgr() {
    lexidice::Cmgr* c = cmgr();
    if (c == nullptr) {
        throw std::runtime_error("no Cmgr");
    }
    return *c;
}

bool GameApp::startQuickMatch(const std::string& settings, double timeout) {
    const std::string screen = lexidice::prepareQuickMatch(*app_, settings);
    if (auto error = app_->screens().loadNow(screen)) {
        ADD_FAILURE() << *error;
        return false;
    }
    // A failed dictionary ends the wait as well, so the test need not sit out the timeout; the
    // last check on `loaded` tells failure from success.
    return runUntil(
               [this] { return cmgr() != nullptr && (cmgr()->loaded || cmgr()->run.dictFailed); },
               timeout) &&
           cmgr()->loaded;
}

void GameApp::runTask(engine::Task task, double timeout) {
    bool done = false;
    // Task and flag are passed as parameters because a coroutine keeps those in its own frame,
    // while captures would stay in the lambda.
    auto wrapper = [](engine::Task inner, bool& flag) -> engine::Task {
        co_await inner;
        flag = true;
    };
    loadedCmgr().startTask(wrapper(std::move(task), done));
    ASSERT_TRUE(runUntil([&] { return done; }, timeout)) << "task did not end";
}

} // namespace testing_support
