// Damaged and hostile state streams: each is refused with one FormatError (run under the
// sanitizers, none may crash, leak or allocate what the input cannot justify).
#include "hostile_streams.h"
#include "match/field_size.h"
#include "match/state_limits.h"
#include "match/state_stream.h"
#include "nrbf/writer.h"
#include "test_states.h"
#include "tiny_state.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace lexidice;

/// Reads `bytes`; an error must be a FormatError that names an offset inside the input.
/// Returns true when the stream was read.
bool readsOrFailsCleanly(const std::vector<std::uint8_t>& bytes) {
    // Only FormatError is caught. Anything else the reader throws, such as std::bad_alloc, leaves
    // this function and fails the test that called it.
    try {
        const GameState gs = readState(bytes);
        // Whatever was accepted keeps the rules, so it can be written again.
        EXPECT_NO_THROW(writeState(gs));
        return true;
    } catch (const nrbf::FormatError& e) {
        // The offset may equal the size: an input that ends too early can be reported just past
        // its last byte.
        EXPECT_LE(e.offset(), bytes.size());
        EXPECT_NE(std::string(e.what()).find(" at offset "), std::string::npos);
        return false;
    }
}

// Gives the position of the first match, so a pattern has to be long enough not to occur earlier
// in the stream by chance.
std::size_t find(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& what) {
    const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    EXPECT_NE(at, bytes.end());
    return static_cast<std::size_t>(at - bytes.begin());
}

// Overwrites four bytes in place, lowest byte first, so the stream keeps its length and later
// offsets stay valid. 0x10000 is stored as 00 00 01 00.
void putI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// Gives the problem text without its offset, or "read" when the stream was accepted, so that one
// comparison checks both that it was refused and why.
std::string problemOf(const std::vector<std::uint8_t>& bytes) {
    try {
        readState(bytes);
    } catch (const nrbf::FormatError& e) {
        return e.problem();
    }
    return "read";
}

// Cuts the stream at each length from 0 to one byte short of the whole. The longest prefix lacks
// only the closing 0B record, so even a stream with all its data must not pass without its end.
TEST(HostileState, EveryTruncationIsRefused) {
    const nrbf::Bytes full = writeState(statetest::fieldState(3, true, 765));
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_FALSE(readsOrFailsCleanly(prefix)) << "prefix of " << n << " bytes";
    }
}

// Tries size * 8 streams, each one bit away from a good one. The tiny state keeps that number
// small.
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
    // At least one flip has to be accepted, such as one that turns play_time into another valid
    // number. Without this bound a reader that refuses everything would pass.
    EXPECT_LT(refused, full.size() * 8);
}

TEST(HostileState, OversizedPreviewLength) {
    const GameState gs = statetest::fieldState(3, false, 765);
    nrbf::Bytes bytes = writeState(gs);
    // ArraySinglePrimitive of Byte: 0F <id> <length> 02.
    const auto n = static_cast<std::uint32_t>(gs.preview->size());
    // The pattern is the length, lowest byte first, then the type code 02. Its two fixed zero
    // bytes hold only while the preview is shorter than 65536 bytes.
    const std::size_t at = find(
        bytes, {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0x00, 0x00, 0x02});
    // Four id bytes stand between the record type and the length, so the type is five bytes back.
    // This confirms that the match is the array record and not a chance run of bytes.
    ASSERT_EQ(bytes[at - 5], 0x0F);
    putI32(bytes, at, 0x7FFFFFFF);
    // By the time of the check the reader has passed the four length bytes and the type byte,
    // hence the 5 taken off what remains.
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

    // 0x10000 * 0x10000 is 2^32, which a 32-bit product would wrap to 0. The count must be checked
    // without wrapping, or the array would look empty.
    nrbf::Bytes lengths = good;
    putI32(lengths, sym + 10, 0x10000);
    putI32(lengths, sym + 14, 0x10000);
    EXPECT_EQ(problemOf(lengths), "array has more than 2^31-1 elements");

    // 1 * 1 * 0x7FFFFFF0 is 2147483632, just under the limit on elements, so this stream passes
    // the count check and must be stopped by the number of bytes left.
    nrbf::Bytes wide = good;
    putI32(wide, sym + 18, 0x7FFFFFF0);
    // The first 45 characters end inside the byte count, which leaves out the figures that depend
    // on the length of the stream.
    EXPECT_EQ(problemOf(wide).substr(0, 45), "2147483632 Char elements need at least 214748");
}

TEST(HostileState, OversizedMemberCountAndNames) {
    const nrbf::Bytes good = writeState(statetest::tinyState());
    // The member count follows the class name "GameState".
    const std::size_t at = find(good, {'S', 't', 'a', 't', 'e', 26, 0, 0, 0}) + 5;
    nrbf::Bytes count = good;
    putI32(count, at, 0x7FFFFFFF);
    // Finding the text at position 0 means the problem starts with it; the rest of the message is
    // left open.
    EXPECT_EQ(problemOf(count).find("2147483647 members cannot fit"), 0u);

    // The count takes four bytes, so at + 4 is the length byte of "md5". The five bytes
    // overwritten are that length, the three letters and the length of the next name.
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
    // Takes the first size past the limit and the largest int32, whose square would overflow. The
    // 1 x 1 arrays do not fit either size, yet the problem names the range, so the range has to be
    // checked before the arrays are compared with sz.
    for (const std::int32_t sz : {lexidice::kLargestField + 1, 0x7FFFFFFF}) {
        nrbf::Bytes bytes = writeState(statetest::tinyState());
        // sz follows score (7) in the GameState record's values.
        const std::size_t at = find(bytes, {0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}) + 4;
        putI32(bytes, at, sz);
        EXPECT_EQ(problemOf(bytes), "match state: sz " + std::to_string(sz) + " is outside 0 to " +
                                        std::to_string(lexidice::kLargestField));
    }
}

TEST(HostileState, ASaveClaimingAHugeListAllocatesNothingForIt) {
    const std::vector<std::uint8_t> bytes = statetest::saveClaimingAHugeList();
    // Shows that the input itself is small: the huge size exists only in the counts it claims.
    ASSERT_LT(bytes.size(), 2'000'000u);
    const std::uint64_t claimed = std::uint64_t{statetest::kHugeListSlots} * sizeof(nrbf::Value);
    // The refusal compares the memory for the slots, 100,000,000 times the size of one Value, with
    // the length of the input, so it has to come before the slots are allocated.
    EXPECT_EQ(problemOf(bytes), "the array's elements would take " + std::to_string(claimed) +
                                    " bytes of memory, more than an input of " +
                                    std::to_string(bytes.size()) + " bytes can justify");
}

// ---- sizes, times and counters beyond what the game makes ----------------------------------

nrbf::Value& rootMember(nrbf::Document& doc, const char* name) {
    // A layout holds the names and the object holds the values in the same order, so the index
    // found in one is used in the other. The name must exist in the layout, since the result of
    // find is used unchecked.
    auto& root = std::get<nrbf::ClassObject>(doc.objects[doc.root.index].body);
    return root.members[*doc.layouts[root.layout].find(name)];
}

// `ref` must hold an object reference; std::get throws for a null or a primitive.
nrbf::Object& objectAt(nrbf::Document& doc, const nrbf::Value& ref) {
    return doc.objects[std::get<nrbf::ObjectRef>(ref).index];
}

/// The first path's class object.
nrbf::ClassObject& firstPath(nrbf::Document& doc) {
    // The first Path in object order is the one the reader reports as lst[0], which the expected
    // problems below rely on.
    for (nrbf::Object& o : doc.objects) {
        auto* c = std::get_if<nrbf::ClassObject>(&o.body);
        if (c != nullptr && doc.layouts[c->layout].name == "Path") {
            return *c;
        }
    }
    throw std::logic_error("no path");
}

nrbf::Value& pathMember(nrbf::Document& doc, const char* name) {
    nrbf::ClassObject& p = firstPath(doc);
    return p.members[*doc.layouts[p.layout].find(name)];
}

// Points the member at a new string instead of changing the old one. Equal strings share one
// object in the document, so a change in place could also alter another member, such as `me`
// through the finder of a path.
void setText(nrbf::Document& doc, nrbf::Value& member, std::size_t length) {
    member = doc.add(nrbf::StringObject{std::string(length, 'A')});
}

// The length and the elements change together so that the document can still be written. The new
// cells are all zero.
void setCells(nrbf::Document& doc, const char* name, std::size_t n) {
    auto& array = std::get<nrbf::ArrayObject>(objectAt(doc, pathMember(doc, name)).body);
    array.lengths = {static_cast<std::int32_t>(n)};
    array.elements = nrbf::PrimitiveColumn{std::vector<std::int16_t>(n)};
}

// Each case edits the document of a valid state and writes it with nrbf::write, which knows
// nothing of the match rules. writeState could not be used, since it refuses a state that breaks
// them.
TEST(HostileState, ValuesBeyondWhatTheGameMakesAreRefused) {
    using Edit = std::function<void(nrbf::Document&)>;
    // The edit runs after this helper has returned, so the name and the value are captured by
    // copy.
    const auto primitive = [](const char* name, nrbf::Primitive value) {
        return Edit([=](nrbf::Document& doc) { rootMember(doc, name) = value; });
    };
    const auto text = [](const char* name, std::size_t length) {
        return Edit([=](nrbf::Document& doc) { setText(doc, rootMember(doc, name), length); });
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // This is 16385, used in two ways below: as the upper limit of hintcnt, and as the number of
    // paths that is one too many.
    const std::string longest = std::to_string(limits::kMostPaths + 1);
    struct Case {
        const char* what;
        Edit edit;
        std::string problem;
    };
    // Values just past a limit, such as 257 bytes for a name of at most 256, pin the limit itself.
    // NaN needs a case of its own, because it compares false with both ends of a range. The limits
    // for t_lim are given as float to keep the type its member declares.
    const Case cases[] = {
        {"NaN play time", primitive("play_time", nan),
         "play_time nan is outside 0 to 2147483647 seconds"},
        {"infinite play time", primitive("play_time", inf),
         "play_time inf is outside 0 to 2147483647 seconds"},
        {"absurd play time", primitive("play_time", 1e300),
         "play_time 1e+300 is outside 0 to 2147483647 seconds"},
        {"negative play time", primitive("play_time", -1.0),
         "play_time -1 is outside 0 to 2147483647 seconds"},
        {"NaN limit", primitive("t_lim", static_cast<float>(nan)),
         "t_lim nan is outside -1 to 527040 minutes"},
        {"infinite limit", primitive("t_lim", static_cast<float>(inf)),
         "t_lim inf is outside -1 to 527040 minutes"},
        {"absurd limit", primitive("t_lim", 1e30f), "t_lim 1e+30 is outside -1 to 527040 minutes"},
        {"limit below none", primitive("t_lim", -2.0f), "t_lim -2 is outside -1 to 527040 minutes"},
        {"hints at the largest int32", primitive("hintcnt", most),
         "hintcnt 2147483647 is outside 0 to " + longest},
        {"negative errors", primitive("errcnt", std::int32_t{-1}),
         "errcnt -1 is outside 0 to 2147483647"},
        {"negative extra words", primitive("extrascnt", std::int32_t{-1}),
         "extrascnt -1 is outside 0 to 16384"},
        {"long name", text("me", 257), "me is 257 bytes, more than 256"},
        {"long hash", text("md5", 33), "md5 is 33 bytes, more than 32"},
        {"long version", text("version", 65), "version is 65 bytes, more than 64"},
        {"long hint", text("hint_word", 49), "hint_word is 49 bytes, more than 48"},
        {"long word", Edit([](nrbf::Document& doc) { setText(doc, pathMember(doc, "word"), 49); }),
         "lst[0].word is 49 bytes, more than 48"},
        {"long finder",
         Edit([](nrbf::Document& doc) { setText(doc, pathMember(doc, "user"), 257); }),
         "lst[0].user is 257 bytes, more than 256"},
        {"path longer than a line", Edit([](nrbf::Document& doc) {
             // Both columns grow to 13 cells, so they still agree in length and the count is what
             // gets reported.
             setCells(doc, "x", 13);
             setCells(doc, "y", 13);
         }),
         "lst[0] has 13 cells, more than 12"},
        {"large preview", Edit([](nrbf::Document& doc) {
             auto& array =
                 std::get<nrbf::ArrayObject>(objectAt(doc, rootMember(doc, "preview")).body);
             const std::size_t n = limits::kLargestPreviewBytes + 1;
             array.lengths = {static_cast<std::int32_t>(n)};
             array.elements = nrbf::PrimitiveColumn{std::vector<std::uint8_t>(n)};
         }),
         "preview is 9953137 bytes, more than 9953136"},
        {"more paths than a match finds", Edit([](nrbf::Document& doc) {
             nrbf::Object& list = objectAt(doc, rootMember(doc, "lst"));
             auto& members = std::get<nrbf::ClassObject>(list.body).members;
             // The members of the list are _items, _size and _version in that order. _size is
             // raised along with the slots, so the list stays consistent and only its number of
             // paths is too high.
             auto& items = std::get<nrbf::ArrayObject>(objectAt(doc, members[0]).body);
             auto& slots = std::get<std::vector<nrbf::Value>>(items.elements);
             slots.assign(limits::kMostPaths + 1, slots[0]);
             items.lengths = {static_cast<std::int32_t>(slots.size())};
             members[1] = nrbf::Primitive{static_cast<std::int32_t>(slots.size())};
         }),
         "lst holds " + longest + " paths, more than 16384"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so no edit carries over into the next.
        nrbf::Document doc = stateDocument(statetest::midMatchState());
        c.edit(doc);
        EXPECT_EQ(problemOf(nrbf::write(doc)), "match state: " + c.problem) << c.what;
    }
}

// The other side of the limits above: the largest allowed values, all in one state, must be
// written and read back unchanged. A limit set one too low would fail here.
TEST(HostileState, TheLargestValuesTheGameMakesAreRead) {
    GameState gs = statetest::fieldState(kLargestField, true, statetest::kPreview1080x1920);
    gs.me = std::string(limits::kLongestNameBytes, 'A');
    gs.md5 = std::string(limits::kHashLength, 'f');
    gs.play_time = limits::kLongestPlayTime;
    gs.t_lim = limits::kLongestTimeLimit;
    gs.hintcnt = limits::kMostHints;
    gs.extrascnt = static_cast<std::int32_t>(limits::kMostPaths);
    gs.errcnt = std::numeric_limits<std::int32_t>::max();
    gs.lst[0] = statetest::laidWord(std::string(limits::kLongestWord, 'Q'), 0, 1, kLargestField);
    // Repeats the last path until the list is exactly full. Equal paths are allowed, so the number
    // of entries is the only thing under test.
    while (gs.lst.size() < limits::kMostPaths) {
        gs.lst.push_back(gs.lst.back());
    }
    EXPECT_EQ(readState(writeState(gs)), gs);
    // The lower ends of the two ranges: -1 for the time limit and 0 for the play time.
    gs.t_lim = -1;
    gs.play_time = 0;
    EXPECT_EQ(readState(writeState(gs)), gs);
}

} // namespace
