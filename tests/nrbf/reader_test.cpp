// The reader on hand-written streams: the alternative forms it must accept, and the broken and
// hostile streams it must refuse with one FormatError naming the problem and its offset.
#include "nrbf/reader.h"
#include "nrbf/writer.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace nrbf;
using streamtest::StreamBytes;

// Feeds hand-built byte streams to nrbf::read and checks either the document that comes back or
// the FormatError it throws. The streams, apart from those that test the header itself, start with
// the 17 bytes made here, so their first record stands at offset 17 and the expected offsets are
// counted from there. objectArray adds an object array with id 1 whose elements begin at offset
// 26. expectError takes the error from readError and compares its problem, offset and message, so
// a change to a stream's bytes also moves the offsets expected for it.
StreamBytes header(std::int32_t root = 1) {
    StreamBytes b;
    b.hex("00").i32(root).hex("FFFFFFFF 01000000 00000000");
    return b;
}

/// The FormatError that reading `bytes` raises; fails the test when it reads.
FormatError readError(const std::vector<std::uint8_t>& bytes) {
    // Only FormatError is caught; an exception of another type leaves the function and makes
    // GoogleTest fail the test.
    try {
        read(bytes);
    } catch (const FormatError& e) {
        return e;
    }
    // ADD_FAILURE records the failure but does not leave the function, so a value must still be
    // returned. The empty FormatError below then fails the caller's comparisons too.
    ADD_FAILURE() << "the stream was read";
    return FormatError(0, "");
}

void expectError(const std::vector<std::uint8_t>& bytes, const std::string& problem,
                 std::size_t offset) {
    const FormatError e = readError(bytes);
    EXPECT_EQ(e.problem(), problem);
    EXPECT_EQ(e.offset(), offset);
    // Checks the wording around the two values as well: "empty stream" at 0 must read "nrbf: empty
    // stream at offset 0".
    EXPECT_EQ(std::string(e.what()), "nrbf: " + problem + " at offset " + std::to_string(offset));
}

/// An object[] root holding the given element records.
std::vector<std::uint8_t> objectArray(std::int32_t length, const std::string& elementsHex) {
    // The vector is copied out of the temporary StreamBytes, because bytes() only gives a
    // reference into it. Tests that keep a stream likewise use `const auto`, not a reference.
    return header().hex("10 01000000").i32(length).hex(elementsHex).hex("0B").bytes();
}

// The result points into `doc`, so the document must live as long as it is used. std::get throws
// when the root is no array or holds a primitive column.
const std::vector<Value>& rootElements(const Document& doc) {
    return std::get<std::vector<Value>>(std::get<ArrayObject>(doc.at(doc.root).body).elements);
}

// ---- accepted forms ----------------------------------------------------------------------

TEST(Reader, NullRunsInEveryFormReadAlike) {
    // 0A stands for one null, 0D carries a one-byte count and 0E a four-byte count.
    const Document single = read(objectArray(3, "0A 0A 0A"));
    const Document run256 = read(objectArray(3, "0D 03"));
    const Document run = read(objectArray(3, "0E 03000000"));
    const std::vector<Value> nulls(3, Null{});
    EXPECT_EQ(rootElements(single), nulls);
    EXPECT_EQ(rootElements(run256), nulls);
    EXPECT_EQ(rootElements(run), nulls);
}

TEST(Reader, ForwardAndBackwardReferencesResolve) {
    // Element 0 refers forward to string 2, element 1 back to the array itself (a cycle).
    const auto bytes = header()
                           .hex("10 01000000 02000000 09 02000000 09 01000000")
                           .hex("06 02000000")
                           .lps("later")
                           .hex("0B")
                           .bytes();
    // String 2 has not been read when element 0 names it, so a reference cannot be checked on the
    // spot.
    const Document doc = read(bytes);
    const auto& elements = rootElements(doc);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(doc.get<StringObject>(elements[0])->value, "later");
    EXPECT_EQ(std::get<ObjectRef>(elements[1]), doc.root);
}

TEST(Reader, LibraryRecordMayPrecedeAnInlineClassRecord) {
    // The library record stands where the array's only element is expected but takes no slot: the
    // length is 1, and the struct after it becomes element 0.
    const auto bytes = header()
                           .hex("10 01000000 01000000")
                           .hex("0C 05000000")
                           .lps("lib")
                           .hex("05 FEFFFFFF")
                           .lps("S")
                           .hex("01000000")
                           .lps("v")
                           .hex("00 08 05000000 2A000000")
                           .hex("0B")
                           .bytes();
    const Document doc = read(bytes);
    const auto* s = doc.get<ClassObject>(rootElements(doc)[0]);
    ASSERT_NE(s, nullptr);
    // The class record has the negative id -2 (FEFFFFFF) and must come back as a value type.
    EXPECT_TRUE(s->valueType);
    EXPECT_EQ(doc.libraries[*doc.layouts[s->layout].library], "lib");
    EXPECT_EQ(s->members[0], Value{Primitive{std::int32_t{42}}});
}

TEST(Reader, BoxedPrimitivesInAnObjectArray) {
    // Each 08 record names its own primitive type. Type 08 is Int32 with the value 7; type 0B is
    // Single, whose bytes 0000C03F are 0x3FC00000, or 1.5.
    const Document doc = read(objectArray(2, "08 08 07000000 08 0B 0000C03F"));
    EXPECT_EQ(rootElements(doc)[0], Value{Primitive{std::int32_t{7}}});
    EXPECT_EQ(rootElements(doc)[1], Value{Primitive{1.5f}});
}

TEST(Reader, RectangularArrayWithLowerBounds) {
    // Array kind 05 puts one lower bound per dimension after the lengths: rank 2, lengths 1 and 2,
    // bounds -1 (FFFFFFFF) and 10. The lengths multiply to the two Int32 values that follow.
    const auto bytes = header()
                           .hex("07 01000000 05 02000000 01000000 02000000 FFFFFFFF 0A000000")
                           .hex("00 08 01000000 02000000 0B")
                           .bytes();
    const Document doc = read(bytes);
    const auto& a = std::get<ArrayObject>(doc.at(doc.root).body);
    EXPECT_EQ(a.kind, ArrayKind::RectangularOffset);
    EXPECT_EQ(a.lowerBounds, (std::vector<std::int32_t>{-1, 10}));
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(std::get<PrimitiveColumn>(a.elements)),
              (std::vector<std::int32_t>{1, 2}));
}

TEST(Reader, CharsOfOneToFourBytes) {
    // The length 4 counts characters, not bytes: the ten bytes after type code 03 split into 1 + 2
    // + 3 + 4.
    const auto bytes = header().hex("0F 01000000 04000000 03 41 C3A9 E282AC F09F8E B2 0B").bytes();
    const Document doc = read(bytes);
    const auto& a = std::get<ArrayObject>(doc.at(doc.root).body);
    EXPECT_EQ(std::get<std::vector<char32_t>>(std::get<PrimitiveColumn>(a.elements)),
              (std::vector<char32_t>{U'A', U'é', U'€', U'\U0001F3B2'}));
}

// ---- structure errors ----------------------------------------------------------------------

TEST(Reader, RejectsAnEmptyStream) {
    expectError({}, "empty stream", 0);
}

TEST(Reader, RejectsAStreamWithoutHeader) {
    expectError(StreamBytes().hex("0B").bytes(),
                "stream starts with a MessageEnd record (type 11) instead of a "
                "SerializedStreamHeader",
                0);
}

TEST(Reader, RejectsAnotherVersion) {
    // The major version follows the type byte and two four-byte ids, so it starts at 1 + 4 + 4 =
    // 9.
    expectError(StreamBytes().hex("00 01000000 FFFFFFFF 02000000 00000000 0B").bytes(),
                "format version 2.0 is not 1.0", 9);
}

TEST(Reader, RejectsAStreamWithoutMessageEnd) {
    // The string record takes 1 + 4 + 2 bytes after the header, so offset 24 is the end of the
    // input.
    expectError(header().hex("06 01000000").lps("x").bytes(), "stream ends without MessageEnd", 24);
}

TEST(Reader, RejectsBytesAfterMessageEnd) {
    expectError(header().hex("06 01000000").lps("x").hex("0B 00").bytes(),
                "1 bytes follow MessageEnd", 25);
}

TEST(Reader, RejectsAnUnknownRecordType) {
    expectError(header().hex("42 0B").bytes(), "an unknown record type 66 at the top level", 17);
}

TEST(Reader, RejectsMethodCallRecords) {
    expectError(header().hex("15 0B").bytes(),
                "a MethodCall record (type 21, not supported) at the top level", 17);
}

TEST(Reader, RejectsAReferenceToAnIdThatNeverAppears) {
    // Only the end of the stream proves that id 7 is missing, yet the offset must be that of the
    // reference record itself.
    expectError(objectArray(1, "09 07000000"), "reference to object id 7 that never appears", 26);
}

TEST(Reader, RejectsAMissingRoot) {
    // Offset 1 is the root id's own place in the header, just after the type byte.
    expectError(header(9).hex("06 01000000").lps("x").hex("0B").bytes(), "root id 9 never appears",
                1);
}

TEST(Reader, RejectsMetadataWithoutAnEarlierClassRecord) {
    expectError(header().hex("01 01000000 05000000 0B").bytes(),
                "metadata id 5 has no earlier class record", 22);
}

TEST(Reader, RejectsAClassRecordNamingAnUnknownLibrary) {
    // The library id is the last field of the class record: 17 + 1 + 4 + 2 for the name + 4 for
    // the member count = 28.
    expectError(header().hex("05 01000000").lps("C").hex("00000000 03000000 0B").bytes(),
                "library id 3 has no earlier BinaryLibrary record", 28);
}

TEST(Reader, RejectsADuplicateObjectId) {
    // The offset is that of the second record's id, one past its type byte at 24.
    expectError(header().hex("06 01000000").lps("a").hex("06 01000000").lps("b").hex("0B").bytes(),
                "object id 1 is used twice", 25);
}

TEST(Reader, RejectsInvalidUtf8) {
    // C3 opens a two-byte character, but 28 is no continuation byte. The offset is the start of
    // the text, after its length byte.
    expectError(header().hex("06 01000000 02 C3 28 0B").bytes(), "string value is not valid UTF-8",
                23);
}

TEST(Reader, RejectsABooleanOtherThanZeroOrOne) {
    expectError(header().hex("0F 01000000 01000000 01 02 0B").bytes(),
                "Boolean value 2 is neither 0 nor 1", 27);
}

TEST(Reader, RejectsAMalformedChar) {
    // C0 80 is an overlong two-byte spelling of U+0000, which UTF-8 forbids.
    expectError(header().hex("0F 01000000 01000000 03 C0 80 0B").bytes(),
                "Char is not one well-formed UTF-8 character", 27);
}

TEST(Reader, RejectsAStringWhereAPrimitiveArrayIsDeclared) {
    // Member "a" is declared as type 07, a primitive array, of Int32 (08). The library record
    // takes 9 bytes and the class record 19, so the string that stands in for the value starts at
    // 17 + 9 + 19 = 45.
    const auto bytes = header()
                           .hex("0C 02000000")
                           .lps("lib")
                           .hex("05 01000000")
                           .lps("C")
                           .hex("01000000")
                           .lps("a")
                           .hex("07 08 02000000")
                           .hex("06 03000000")
                           .lps("s")
                           .hex("0B")
                           .bytes();
    expectError(bytes, "a string where a PrimitiveArray value is expected", 45);
}

TEST(Reader, RejectsANullRunOutsideAnArray) {
    // An object member may be null, but one member cannot take a run of two. Type 02 has no extra
    // type byte, so the value stands at 44, one earlier than in the test above.
    const auto bytes = header()
                           .hex("0C 02000000")
                           .lps("lib")
                           .hex("05 01000000")
                           .lps("C")
                           .hex("01000000")
                           .lps("a")
                           .hex("02 02000000 0D 02 0B")
                           .bytes();
    expectError(bytes, "an ObjectNullMultiple256 record (type 13) where a member value is expected",
                44);
}

// ---- hostile counts, lengths and nesting ------------------------------------------------------

TEST(Reader, RejectsANegativeLength) {
    expectError(header().hex("0F 01000000 FFFFFFFF 02 0B").bytes(), "array length is negative (-1)",
                22);
}

TEST(Reader, RejectsALengthTheInputCannotHold) {
    // 2147483647 x 4 does not fit in 32 bits, so the size has to be worked out in a wider type.
    // The one byte that remains is MessageEnd.
    expectError(header().hex("0F 01000000 FFFFFF7F 08 0B").bytes(),
                "2147483647 Int32 elements need at least 8589934588 bytes but 1 remain", 27);
}

TEST(Reader, RejectsANullRunPastTheArray) {
    expectError(objectArray(2, "0D 03"),
                "a run of 3 nulls overruns the 2 elements left in the array", 26);
}

TEST(Reader, RejectsAHugeArrayOfNullRuns) {
    // Five bytes of null runs may not become two billion elements.
    expectError(objectArray(0x7FFFFFFF, "0E FFFFFF7F"),
                "2147483647 elements cannot fit in the 6 bytes that remain", 26);
}

TEST(Reader, NullRunsStayWithinTheirBudget) {
    // 77 bytes justify 1024 + 64 x 77 = 5952 nulls by default; ten runs of 596 make 5960.
    StreamBytes b = header().hex("10 01000000").i32(5960);
    for (int i = 0; i < 10; ++i) {
        b.hex("0E").i32(596);
    }
    const auto bytes = b.hex("0B").bytes();
    ASSERT_EQ(bytes.size(), 77u);
    // The first nine runs add 5364 nulls, which is within the budget. The tenth starts at 26 + 9 x
    // 5 = 71 and crosses it.
    expectError(bytes, "null runs expand to more elements than this input can justify", 71);
    // With 100 instead of 64 nulls per input byte the budget is 1024 + 100 x 77 = 8724, and the
    // same stream reads.
    EXPECT_EQ(rootElements(read(bytes, ReadLimits{kMaxNesting, 100})).size(), 5960u);
}

TEST(Reader, NoCountTakesMoreMemoryThanTheInputJustifies) {
    // 1.6 MB justify 100 million nulls by count (the null budget), but not the 4.8 GB they would
    // take as elements.
    const std::int32_t nulls = 100'000'000;
    // The long string is padding that nothing refers to. It brings the input to 1,600,040 bytes
    // and the null budget to 1024 + 64 x 1,600,040 = 102,403,584, so the count passes and the
    // memory check has to refuse.
    const auto padded = header()
                            .hex("06 02000000")
                            .lps(std::string(1'600'000, 'a'))
                            .hex("10 01000000")
                            .i32(nulls)
                            .hex("0E")
                            .i32(nulls)
                            .hex("0B")
                            .bytes();
    const FormatError huge = readError(padded);
    // The size is computed from sizeof(Value), which differs between platforms.
    EXPECT_EQ(huge.problem(), "the array's elements would take " +
                                  std::to_string(std::uint64_t{100'000'000} * sizeof(Value)) +
                                  " bytes of memory, more than an input of " +
                                  std::to_string(padded.size()) + " bytes can justify");
}

TEST(Reader, RejectsAnOutOfRangeRank) {
    expectError(header().hex("07 01000000 02 21000000 0B").bytes(), "rank 33 is outside 1 to 32",
                23);
    expectError(header().hex("07 01000000 02 00000000 0B").bytes(), "rank 0 is outside 1 to 32",
                23);
    // Rank 2 is within the range, but array kind 00 is a single array, which has one dimension.
    expectError(header().hex("07 01000000 00 02000000 0B").bytes(),
                "a single or jagged array has rank 2", 23);
}

TEST(Reader, RejectsAnArrayOfMoreThanTwoBillionElements) {
    // Each length is 65535 and valid alone; only the product, 4294836225, passes 2147483647. The
    // offset is that of the first length.
    expectError(header().hex("07 01000000 02 02000000 FFFF0000 FFFF0000 00 02 0B").bytes(),
                "array has more than 2^31-1 elements", 27);
}

TEST(Reader, RejectsALengthPrefixPastInt32) {
    // Each prefix byte carries seven bits: four times FF gives 28 set bits and 0F adds four more,
    // which makes 4294967295.
    expectError(header().hex("06 01000000 FFFFFFFF0F 0B").bytes(),
                "length prefix of string value exceeds 2^31-1", 22);
}

TEST(Reader, RejectsAStringLongerThanTheInput) {
    expectError(header().hex("06 01000000 7F 41 0B").bytes(),
                "string value needs 127 bytes but 2 remain", 23);
}

TEST(Reader, RejectsAMemberCountTheInputCannotHold) {
    // The offset names the count itself at 24, while the remaining byte is counted after it.
    expectError(header().hex("04 01000000").lps("C").hex("FFFFFF7F 0B").bytes(),
                "2147483647 members cannot fit in the 1 bytes that remain", 24);
}

TEST(Reader, BoundsTheNestingOfInlineRecords) {
    // A struct S { object v; } whose v is another inline S, 100 deep.
    StreamBytes b = header();
    b.hex("0C 02000000").lps("lib");
    b.hex("05 01000000").lps("S").hex("01000000").lps("v").hex("02 02000000");
    for (int i = 0; i < 100; ++i) {
        // Record type 01 reuses the layout of object 1, so nine bytes add one level. The ids run
        // from -10 to -109, which keeps them free of duplicates.
        b.hex("01").i32(-10 - i).hex("01000000");
    }
    // A null for the innermost v ends the chain.
    b.hex("0A");
    const auto bytes = b.hex("0B").bytes();
    EXPECT_EQ(readError(bytes).problem(), "inline records nest deeper than 64");
    EXPECT_NO_THROW(read(bytes, ReadLimits{128, 64}));
}

TEST(Reader, EveryStrictPrefixIsRejected) {
    const auto full = header()
                          .hex("10 01000000 03000000 09 02000000 0D 02")
                          .hex("06 02000000")
                          .lps("abc")
                          .hex("0B")
                          .bytes();
    ASSERT_NO_THROW(read(full));
    // The cuts run from the empty stream to one that lacks just MessageEnd, so they fall inside
    // ids, counts and text as well as between records.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_THROW(read(prefix), FormatError) << "prefix of " << n << " bytes";
    }
}

} // namespace
