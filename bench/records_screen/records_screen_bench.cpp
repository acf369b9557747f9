// Opening the records screen on a records database of N matches: the wall time from the load
// to the listed screen (the player lists, the count and every row through the device bridge,
// the column texts written). Also a press on a column header, which lists again.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/world.h"
#include "records/achievement.h"
#include "records_fixture.h"

#include <benchmark/benchmark.h>

namespace {

using records_bench::makeApp;
using records_bench::makeDatabase;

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
