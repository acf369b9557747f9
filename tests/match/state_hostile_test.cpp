// Damaged and hostile state streams: each is refused with one FormatError (run under the
// sanitizers, none may crash, leak or allocate what the input cannot justify).
#include "match/field_size.h"
#include "match/state_stream.h"
#include "test_states.h"
#include "tiny_state.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace lexidice;

/// Reads `bytes`; an error must be a FormatError that names an offset inside the input.
/// Returns true when the stream was read.
bool readsOrFailsCleanly(const std::vector<std::uint8_t>& bytes) {
    try {
        const GameState gs = readState(bytes);
        // Whatever was accepted keeps the rules, so it can be written again.
        EXPECT_NO_THROW(writeState(gs));
        return true;
    } catch (const nrbf::FormatError& e) {
        EXPECT_LE(e.offset(), bytes.size());
        EXPECT_NE(std::string(e.what()).find(" at offset "), std::string::npos);
        return false;
    }
}

std::size_t find(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& what) {
    const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    EXPECT_NE(at, bytes.end());
    return static_cast<std::size_t>(at - bytes.begin());
}

void putI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

std::string problemOf(const std::vector<std::uint8_t>& bytes) {
    try {
        readState(bytes);
    } catch (const nrbf::FormatError& e) {
        return e.problem();
    }
    return "read";
}

TEST(HostileState, EveryTruncationIsRefused) {
    const nrbf::Bytes full = writeState(statetest::fieldState(3, true, 765));
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_FALSE(readsOrFailsCleanly(prefix)) << "prefix of " << n << " bytes";
    }
}

TEST(HostileState, EveryBitFlipIsReadOrRefusedCleanly) {
    const nrbf::Bytes full = writeState(statetest::tinyState());
    std::size_t refused = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> flipped = full;
            flipped[i] = static_cast<std::uint8_t>(flipped[i] ^ (1u << bit));
            refused += readsOrFailsCleanly(flipped) ? 0 : 1;
        }
    }
    // Flips in names, record types, ids and counts are refused; some in plain values are not.
    EXPECT_GT(refused, full.size() * 4);
    EXPECT_LT(refused, full.size() * 8);
}

TEST(HostileState, OversizedPreviewLength) {
    const GameState gs = statetest::fieldState(3, false, 765);
    nrbf::Bytes bytes = writeState(gs);
    // ArraySinglePrimitive of Byte: 0F <id> <length> 02.
    const auto n = static_cast<std::uint32_t>(gs.preview->size());
    const std::size_t at = find(
        bytes, {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0x00, 0x00, 0x02});
    ASSERT_EQ(bytes[at - 5], 0x0F);
    putI32(bytes, at, 0x7FFFFFFF);
    EXPECT_EQ(problemOf(bytes), "2147483647 Byte elements need at least 2147483647 bytes but " +
                                    std::to_string(bytes.size() - at - 5) + " remain");
}

TEST(HostileState, OversizedRankAndLengths) {
    const nrbf::Bytes good = writeState(statetest::tinyState());
    // sym: 07 09000000 02 03000000 01000000 01000000 06000000 00 03
    const std::size_t sym = find(good, {0x07, 0x09, 0x00, 0x00, 0x00, 0x02, 0x03});
    nrbf::Bytes rank = good;
    putI32(rank, sym + 6, 0x7FFFFFFF);
    EXPECT_EQ(problemOf(rank), "rank 2147483647 is outside 1 to 32");

    nrbf::Bytes lengths = good;
    putI32(lengths, sym + 10, 0x10000);
    putI32(lengths, sym + 14, 0x10000);
    EXPECT_EQ(problemOf(lengths), "array has more than 2^31-1 elements");

    nrbf::Bytes wide = good;
    putI32(wide, sym + 18, 0x7FFFFFF0);
    EXPECT_EQ(problemOf(wide).substr(0, 45), "2147483632 Char elements need at least 214748");
}

TEST(HostileState, OversizedMemberCountAndNames) {
    const nrbf::Bytes good = writeState(statetest::tinyState());
    // The member count follows the class name "GameState".
    const std::size_t at = find(good, {'S', 't', 'a', 't', 'e', 26, 0, 0, 0}) + 5;
    nrbf::Bytes count = good;
    putI32(count, at, 0x7FFFFFFF);
    EXPECT_EQ(problemOf(count).find("2147483647 members cannot fit"), 0u);

    nrbf::Bytes name = good;
    // The first member name "md5" gets a length prefix whose fifth byte still says "more".
    std::fill_n(name.begin() + static_cast<long>(at + 4), 5, 0xFF);
    EXPECT_EQ(problemOf(name), "length prefix of member name exceeds 2^31-1");
}

TEST(HostileState, OversizedListSize) {
    nrbf::Bytes bytes = writeState(statetest::tinyState());
    // _items -> 13, _size 1, _version 1
    const std::size_t at = find(bytes, {0x09, 0x0D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    putI32(bytes, at + 5, 0x7FFFFFFF);
    EXPECT_EQ(problemOf(bytes), "match state: GameState.lst has _size 2147483647 but 4 slots");
}

TEST(HostileState, ReferenceToTheStateFromTheList) {
    nrbf::Bytes bytes = writeState(statetest::tinyState());
    // The path reference in _items, "09 0E000000", pointed at the root instead.
    const std::size_t at = find(bytes, {0x09, 0x0E, 0x00, 0x00, 0x00, 0x0D, 0x03});
    putI32(bytes, at + 1, 1);
    EXPECT_EQ(problemOf(bytes), "match state: lst[0] is a GameState, not a Path");
}

TEST(HostileState, FieldSizeBeyondTheLargestField) {
    for (const std::int32_t sz : {lexidice::kLargestField + 1, 0x7FFFFFFF}) {
        nrbf::Bytes bytes = writeState(statetest::tinyState());
        // sz follows score (7) in the GameState record's values.
        const std::size_t at = find(bytes, {0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}) + 4;
        putI32(bytes, at, sz);
        EXPECT_EQ(problemOf(bytes), "match state: sz " + std::to_string(sz) + " is outside 0 to " +
                                        std::to_string(lexidice::kLargestField));
    }
}

} // namespace
