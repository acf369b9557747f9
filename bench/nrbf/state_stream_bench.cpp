// The match-state stream of a 12 x 12 field with the preview of a 1280 x 720 screen (276414
// bytes) and every die's angles: writing, reading, and the round trip (target: under 5 ms).
#include "match/field_hash.h"
#include "match/state_stream.h"
#include "test_states.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lexidice;

// Adds 40 laid words to the field state so that the list has content to write and hash. The
// numbers cycle with i: i = 13 gives WORD13 with 1 and 2.
GameState largeState() {
    GameState gs = statetest::fieldState(12, true, statetest::kPreview1280x720);
    for (int i = 0; i < 40; ++i) {
        gs.lst.push_back(statetest::laidWord("WORD" + std::to_string(i), i % 12, i % 6 + 1, 12));
    }
    return gs;
}

void BM_WriteState(benchmark::State& state) {
    const GameState gs = largeState();
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeState(gs));
    }
    // The size comes from one more write after the loop, outside the timing, and turns the result
    // into a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(writeState(gs).size()));
}
BENCHMARK(BM_WriteState)->Unit(benchmark::kMicrosecond);

void BM_ReadState(benchmark::State& state) {
    // Serialised once before the loop, so only reading is timed.
    const nrbf::Bytes bytes = writeState(largeState());
    for (auto _ : state) {
        benchmark::DoNotOptimize(readState(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadState)->Unit(benchmark::kMicrosecond);

void BM_RoundTrip(benchmark::State& state) {
    const GameState gs = largeState();
    for (auto _ : state) {
        // Each pass reads a freshly written stream, so the cost of creating the buffer is
        // included.
        benchmark::DoNotOptimize(readState(writeState(gs)));
    }
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond);

void BM_FieldHash(benchmark::State& state) {
    const GameState gs = largeState();
    for (auto _ : state) {
        // Covers the word list alone, so the size of the preview does not affect this figure.
        benchmark::DoNotOptimize(checksum(gs.lst));
    }
}
BENCHMARK(BM_FieldHash)->Unit(benchmark::kMicrosecond);

} // namespace
