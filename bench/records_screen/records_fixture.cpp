/*
 * Builds the game's App for a bench and fills the records database it will list. makeDatabase runs
 * a headless App of its own through makeApp, writes the rows with one SQL statement, then closes
 * the database and shuts that App down before it returns the folder. A bench hands the folder to
 * makeApp again for the App it measures.
 */
#include "records_fixture.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "game_setup.h"
#include "persistent/a_state.h"
#include "persistent/android_caller.h"

#include <chrono>
#include <string>

namespace records_bench {

std::unique_ptr<engine::App> makeApp(const std::filesystem::path& dir, bool headless, int width,
                                     int height) {
    engine::AppOptions o;
    o.dataDir = dir;
    o.headless = headless;
    o.logToStderr = false;
    o.screenWidth = width;
    o.screenHeight = height;
    o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
    auto app = std::make_unique<engine::App>(o);
    lexidice::registerGame(*app);
    engine::GameObject& settings = app->world().create("settings");
    settings.addComponent<lexidice::AndroidCaller>();
    // Loading a screen must not take the bridge away with the old screen's objects.
    app->world().dontDestroyOnLoad(settings);
    return app;
}

// Row i takes its values from remainders of i: row 43 belongs to PLAYER3 (43 % 20). The first row
// is written for any count, so count must be at least 1.
std::filesystem::path makeDatabase(int count) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lexidice-records-bench-" + std::to_string(count));
    // Rows left by an earlier run with the same count would otherwise still be there.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto app = makeApp(dir);
    lexidice::AState a(*app);
    // One statement writes them all: the count is ours, not outside input.
    const std::string fill =
        "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < " +
        std::to_string(count) +
        ") insert into matches select i, i % 997, 'PLAYER' || (i % 20), 3 + i % 8, i % 5, "
        "case when i % 3 = 0 then -1 else 5 end, i % 4000, 'DEFAULT', "
        "case when i % 10 = 0 then 2 else 1 end, case when i % 10 = 0 then 3 else 1 end, "
        "case when i % 2 = 0 then -1 else 10 end, datetime('now'), 'eng', 0, i % 3, "
        "case when i % 4 = 0 then 255 else 15 end, 1, i % 30, i % 120, 0 from n";
    (void)a.ac->waitBlocking(a.ac->execsql(a.dbconn, fill), std::chrono::seconds(120));
    a.closeDB();
    app->shutdown();
    return dir;
}

} // namespace records_bench
