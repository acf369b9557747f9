// MatchRng: the one source of randomness of a match (start cells, directions, fill
// letters, dice turns), seeded once, so that one seed gives one field.
#pragma once

#include <cstdint>
#include <random>

namespace lexidice {

class MatchRng {
public:
    void seed(std::uint64_t s) { engine_.seed(s); }
    /// A uniform integer in lo … hi (both included).
    int range(int lo, int hi) {
        // Rejection sampling by hand: the standard distributions differ between libraries.
        const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t v = engine_();
        while (v >= limit) {
            v = engine_();
        }
        return lo + static_cast<int>(v % span);
    }
    /// Seeds drawn for a match: below 2^34, so that a board code can name every drawn field.
    static constexpr std::uint64_t kDrawnSeeds = std::uint64_t{1} << 34;
    /// A fresh seed for a match started without one.
    static std::uint64_t drawSeed() {
        std::random_device rd;
        return ((static_cast<std::uint64_t>(rd()) << 32) ^ rd()) % kDrawnSeeds;
    }

private:
    std::mt19937_64 engine_{0};
};

} // namespace lexidice
