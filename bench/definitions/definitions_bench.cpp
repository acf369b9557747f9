// The time of one definition lookup as the found-word list makes it: known words, inflected
// forms (found through the library's morphology) and words WordNet does not know.
#include "wordnet/definitions.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

constexpr std::array<const char*, 8> kWords = {"DOG",    "RUNNING", "GREENER", "QUICKLY",
                                               "STONES", "XYZZY",   "ABACUS",  "QWERTZ"};

void BM_DefineFoundWord(benchmark::State& state) {
    lexidice::wordnet::Definitions d;
    if (!d.available()) {
        state.SkipWithError("no WordNet database: run scripts/install-deps");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.define(kWords[i++ % kWords.size()]));
    }
}
BENCHMARK(BM_DefineFoundWord)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
