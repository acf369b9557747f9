// Opening the records screen on a records database of N matches: the wall time from the load
// to the listed screen (the player lists, the count and every row through the device bridge,
// the column texts written). Also a press on a column header, which lists again.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "game_setup.h"
#include "persistent/a_state.h"
#include "persistent/android_caller.h"
#include "records/achievement.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::unique_ptr<engine::App> makeApp(const std::filesystem::path& dir) {
    engine::AppOptions o;
    o.dataDir = dir;
    o.headless = true;
    o.logToStderr = false;
    o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
    auto app = std::make_unique<engine::App>(o);
    lexidice::registerGame(*app);
    engine::GameObject& settings = app->world().create("settings");
    settings.addComponent<lexidice::AndroidCaller>();
    app->world().dontDestroyOnLoad(settings);
    return app;
}

/// A records database of `count` matches by 20 players, a tenth of them multiplayer.
std::filesystem::path makeDatabase(int count) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lexidice-records-bench-" + std::to_string(count));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto app = makeApp(dir);
    lexidice::AState a(*app);
    a.ac->execsql(a.dbconn, "begin");
    for (int i = 0; i < count; ++i) {
        const bool multi = i % 10 == 0;
        using std::to_string;
        a.ac->execsql(a.dbconn,
                      "insert into matches values (?, ?, ?, ?, ?, ?, ?, 'DEFAULT', ?, ?, ?, "
                      "datetime('now'), 'eng', 0, ?, ?, 1, ?, ?, 0)",
                      {to_string(i), to_string(i % 997), "PLAYER" + to_string(i % 20),
                       to_string(3 + i % 8), to_string(i % 5), i % 3 == 0 ? "-1" : "5",
                       to_string(i % 4000), multi ? "2" : "1", multi ? "3" : "1",
                       i % 2 == 0 ? "-1" : "10", to_string(i % 3), i % 4 == 0 ? "255" : "15",
                       to_string(i % 30), to_string(i % 120)});
    }
    (void)a.ac->waitBlocking(a.ac->execsql(a.dbconn, "commit"), std::chrono::seconds(120));
    a.closeDB();
    app->shutdown();
    return dir;
}

void openScreen(benchmark::State& state) {
    const auto dir = makeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = makeApp(dir);
        state.ResumeTiming();
        (void)app->screens().loadNow("Scenes/achievements");
        app->frame(1.0 / 60.0); // start: the store opens and lists
        state.PauseTiming();
        auto* s = app->world().find("Main Camera")->getComponent<lexidice::Achievement>();
        if (s == nullptr || !s->a || s->a->rcnt != state.range(0)) {
            state.SkipWithError("the screen did not list every record");
            break;
        }
        app->shutdown();
        state.ResumeTiming();
    }
}

void sortColumn(benchmark::State& state) {
    const auto dir = makeDatabase(static_cast<int>(state.range(0)));
    auto app = makeApp(dir);
    (void)app->screens().loadNow("Scenes/achievements");
    app->frame(1.0 / 60.0);
    auto* s = app->world().find("Main Camera")->getComponent<lexidice::Achievement>();
    for (auto _ : state) {
        s->defQB("oscores");
    }
    app->shutdown();
}

} // namespace

BENCHMARK(openScreen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(sortColumn)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
