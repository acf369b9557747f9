// Hostile state streams made at run time from real ones, shared by the tests and the fuzz seeds.
#pragma once

#include "match/state_stream.h"
#include "test_states.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace statetest {

/// Slots the list of `saveClaimingAHugeList` claims.
inline constexpr std::int32_t kHugeListSlots = 100'000'000;

/// A saved game of 1.6 MB, most of it its preview, whose list claims kHugeListSlots slots: its
/// six paths, then one run of nulls for the rest. Five bytes of null run within the null budget
/// of so large an input, yet the slots would take gigabytes.
inline std::vector<std::uint8_t> saveClaimingAHugeList() {
    std::vector<std::uint8_t> bytes = lexidice::writeState(fieldState(3, false, 1'600'000));
    // _items: 07 <id> 00 01000000 <capacity 8> 04 <"Path"> <library id>, six references, 0D 02.
    const std::vector<std::uint8_t> head = {8, 0, 0, 0, 4, 4, 'P', 'a', 't', 'h'};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    const auto run = at + static_cast<std::ptrdiff_t>(head.size() + 4 + 6 * 5);
    if (at == bytes.end() || run + 1 >= bytes.end() || *run != 0x0D || run[1] != 2) {
        throw std::logic_error("the list's slots are not where they were");
    }
    const auto put = [](auto where, std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            where[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        }
    };
    put(at, kHugeListSlots);
    *run = 0x0E;
    run[1] = 0;
    const std::ptrdiff_t runAt = run - bytes.begin();
    bytes.insert(run + 2, 3, 0);
    put(bytes.begin() + runAt + 1, kHugeListSlots - 6);
    return bytes;
}

} // namespace statetest
