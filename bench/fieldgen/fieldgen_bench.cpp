// Field generation per size and density, headless on the virtual clock. Reports the wall
// time per field (the specified waits are virtual and cost none of it; what remains is the
// generator's work and the dictionary's real answer time), the searches per field and the
// game time the loading view lasted.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "game_setup.h"
#include "match/cmgr.h"
#include "setup/quick_match.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

lexidice::Cmgr* controller(engine::App& app) {
    engine::GameObject* o = app.world().findIncludingInactive("Cmgr");
    return o == nullptr ? nullptr : o->getComponent<lexidice::Cmgr>();
}

void generateField(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const double density = static_cast<double>(state.range(1)) / 100.0;
    const auto dir = std::filesystem::temp_directory_path() / "lexidice-fieldgen-bench";
    std::filesystem::create_directories(dir);
    double searches = 0;
    double loadSeconds = 0;
    double cutShort = 0;
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        engine::AppOptions o;
        o.dataDir = dir;
        o.headless = true;
        o.logToStderr = false;
        o.assetRoots = {LEXIDICE_SOURCE_ASSETS, LEXIDICE_GENERATED_ASSETS};
        engine::App app(o);
        lexidice::registerGame(app);
        const std::string settings = "size=" + std::to_string(size) +
                                     ",density=" + std::to_string(density) +
                                     ",diagonals=on,seed=" + std::to_string(seed++);
        (void)app.screens().loadNow(lexidice::prepareQuickMatch(app, settings));
        state.ResumeTiming();
        lexidice::Cmgr* c = controller(app);
        while (c != nullptr && !c->loaded && !c->run.dictFailed && app.clock().time() < 3600) {
            app.frame(1.0 / 60.0);
        }
        state.PauseTiming();
        if (c == nullptr || !c->loaded) {
            state.SkipWithError("the field did not finish");
            break;
        }
        searches += c->run.gen.searches;
        loadSeconds += c->run.loadedAt;
        cutShort += c->run.gen.facesCutShort;
        app.shutdown();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["searches"] = searches / n;
    state.counters["virtual_load_s"] = loadSeconds / n;
    state.counters["faces_cut_short"] = cutShort / n;
}

} // namespace

BENCHMARK(generateField)
    ->ArgsProduct({{5, 8, 12}, {15, 50}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
