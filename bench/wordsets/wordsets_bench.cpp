// The time mkdict takes to build each word set's resource and the extra-word dictionary, and
// the resource's size (counter "bytes"). Run: build/bench/wordsets/wordsets_bench.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& lists() {
    static const std::vector<std::string> all{LEXIDICE_WORDLIST_0, LEXIDICE_WORDLIST_1,
                                              LEXIDICE_WORDLIST_2, LEXIDICE_WORDLIST_3};
    return all;
}

/// Builds the resource of set `set` (−1: the extra-word dictionary from every list).
void buildResource(benchmark::State& state) {
    const auto set = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / "lexidice-wordsets-bench";
    std::filesystem::create_directories(dir);
    const auto out = dir / (set < 0 ? "mwnnx.bytes" : "mwnn" + std::to_string(set) + ".bytes");
    // Every part of the command is a path this build chose; nothing comes from outside.
    std::string command = std::string("'") + LEXIDICE_MKDICT + "' --blocklist '" +
                          LEXIDICE_BLOCKLIST + "'" + (set < 0 ? " --keep-blocked" : "") + " '" +
                          out.string() + "'";
    for (std::size_t i = 0; i < lists().size(); ++i) {
        if (set < 0 || static_cast<std::size_t>(set) == i) {
            command += " '" + lists()[i] + "'";
        }
    }
    command += " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("mkdict failed");
            break;
        }
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out, ec));
    std::filesystem::remove_all(dir, ec);
}

} // namespace

BENCHMARK(buildResource)
    ->ArgName("set")
    ->DenseRange(-1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
