// The writer: what it writes reads back as the same graph, its record choices, and the
// documents it refuses.
#include "nrbf/reader.h"
#include "nrbf/writer.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace nrbf;
using streamtest::StreamBytes;

// Builds documents in memory, passes them to write, and checks the exact bytes, the document that
// read makes of them, or the WriteError. primitives and objects make one-dimensional arrays whose
// length matches their elements. Document::add returns the reference by which other objects name
// the new one, so objects are added before those that refer to them, and a cycle is closed
// afterwards by changing an object already added. doc.root has to be set before write.
template <class T> ArrayObject primitives(std::vector<T> values) {
    // Braced initialisers run from left to right, so the size is read before the last one moves
    // the vector away. Reordering these fields would break that.
    return ArrayObject{ArrayKind::Single,
                       {static_cast<std::int32_t>(values.size())},
                       {},
                       MemberType::of(primitiveTypeOf<T>),
                       PrimitiveColumn{std::move(values)}};
}

// The elements stay separate Values instead of one PrimitiveColumn, so nulls, references and boxed
// primitives can stand side by side.
ArrayObject objects(std::vector<Value> values, MemberType element = MemberType::object()) {
    return ArrayObject{ArrayKind::Single,
                       {static_cast<std::int32_t>(values.size())},
                       {},
                       std::move(element),
                       std::move(values)};
}

// The result points into `doc`. A temporary document may be passed only when the result is used
// within the same statement.
const ArrayObject& rootArray(const Document& doc) {
    return std::get<ArrayObject>(doc.at(doc.root).body);
}

TEST(Writer, EveryPrimitiveTypeRoundTrips) {
    Document doc;
    const std::vector<Primitive> values = {
        Primitive{true},
        Primitive{std::uint8_t{200}},
        Primitive{U'\U0001F3B2'},
        Primitive{Decimal{"-12.50"}},
        Primitive{-2.25},
        Primitive{std::int16_t{-300}},
        Primitive{std::numeric_limits<std::int32_t>::min()},
        Primitive{std::int64_t{-1} << 40},
        Primitive{std::int8_t{-5}},
        Primitive{0.1f},
        Primitive{TimeSpan{36000000000}},
        Primitive{DateTime{0x48D9A6F1E2B3C4D5}},
        Primitive{std::uint16_t{65535}},
        Primitive{std::uint32_t{4000000000u}},
        Primitive{std::numeric_limits<std::uint64_t>::max()},
    };
    std::vector<Value> boxed(values.begin(), values.end());
    // `boxed` is passed as a copy because it is compared with the result below.
    doc.root = doc.add(objects(boxed));
    const Document back = read(write(doc));
    // The comparison covers the type as well as the number: the Int8 -5 must not come back as an
    // Int32, and the Decimal must keep its text "-12.50".
    EXPECT_EQ(std::get<std::vector<Value>>(rootArray(back).elements), boxed);
}

TEST(Writer, PrimitiveArraysRoundTrip) {
    Document doc;
    const ObjectRef doubles = doc.add(primitives<double>({1.0, -0.0, 1e300}));
    const ObjectRef chars = doc.add(primitives<char32_t>({U'a', U'ß', U'中'}));
    const ObjectRef decimals = doc.add(primitives<Decimal>({{"1"}, {"2.5"}}));
    const ObjectRef flags = doc.add(primitives<bool>({true, false, true}));
    doc.root = doc.add(objects({doubles, chars, decimals, flags}));
    const Document back = read(write(doc));
    const auto& refs = std::get<std::vector<Value>>(rootArray(back).elements);
    // Returns the column as a copy, so it does not depend on a reference into `back`.
    const auto column = [&](std::size_t i) {
        return std::get<PrimitiveColumn>(back.get<ArrayObject>(refs[i])->elements);
    };
    EXPECT_EQ(std::get<std::vector<double>>(column(0)), (std::vector<double>{1.0, -0.0, 1e300}));
    EXPECT_EQ(std::get<std::vector<char32_t>>(column(1)),
              (std::vector<char32_t>{U'a', U'ß', U'中'}));
    EXPECT_EQ(std::get<std::vector<Decimal>>(column(2)), (std::vector<Decimal>{{"1"}, {"2.5"}}));
    EXPECT_EQ(std::get<std::vector<bool>>(column(3)), (std::vector<bool>{true, false, true}));
}

TEST(Writer, ChoosesTheArrayRecordByShapeAndElementType) {
    Document doc;
    // The root is added last but is written first and gets id 1. The arrays it refers to then get
    // 2, 3 and 4 in element order, whatever their place in the document.
    doc.root = doc.add(
        objects({doc.add(primitives<std::int16_t>({1})), doc.add(objects({}, MemberType::string())),
                 doc.add(ArrayObject{ArrayKind::Jagged,
                                     {1},
                                     {},
                                     MemberType::arrayOf(PrimitiveType::Int16),
                                     std::vector<Value>{Null{}}})}));
    const Bytes bytes = write(doc);
    // header, object[] (16) of three references, then short[] (15), string[] (17) and the jagged
    // short[][] as a BinaryArray (7).
    const auto expected = StreamBytes()
                              .hex("00 01000000 FFFFFFFF 01000000 00000000")
                              .hex("10 01000000 03000000 09 02000000 09 03000000 09 04000000")
                              .hex("0F 02000000 01000000 07 0100")
                              .hex("11 03000000 00000000")
                              .hex("07 04000000 01 01000000 01000000 07 07 0A")
                              .hex("0B")
                              .bytes();
    EXPECT_EQ(bytes, expected);
}

TEST(Writer, CompressesNullRuns) {
    Document doc;
    // The two numbers cut the nulls into runs of 1, 2 and 295. They must come out as 0A, as 0D
    // with a one-byte count, and as 0E with 295 = 0x127, written 27010000. The array length 300 is
    // 2C010000.
    std::vector<Value> values(300, Null{});
    values[1] = Primitive{std::int32_t{1}};
    values[4] = Primitive{std::int32_t{2}};
    doc.root = doc.add(objects(values));
    const auto expected = StreamBytes()
                              .hex("00 01000000 FFFFFFFF 01000000 00000000")
                              .hex("10 01000000 2C010000")
                              .hex("0A 08 08 01000000 0D 02 08 08 02000000 0E 27010000 0B")
                              .bytes();
    const Bytes bytes = write(doc);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(std::get<std::vector<Value>>(rootArray(read(bytes)).elements), values);
}

TEST(Writer, ANullRunTakesTheOneByteCountUpTo255AndTheFourByteCountFrom256) {
    struct Case {
        std::size_t nulls;
        const char* run; // the record written for the run
    };
    for (const Case c : {Case{255, "0D FF"}, Case{256, "0E 00010000"}, Case{257, "0E 01010000"}}) {
        SCOPED_TRACE(c.nulls);
        Document doc;
        std::vector<Value> values(c.nulls + 1, Null{});
        // The number at the end stops the run before the array does, so the run's count and the
        // array's length differ by one.
        values.back() = Primitive{std::int32_t{7}};
        doc.root = doc.add(objects(values));
        const auto expected = StreamBytes()
                                  .hex("00 01000000 FFFFFFFF 01000000 00000000")
                                  .hex("10 01000000")
                                  .i32(static_cast<std::int32_t>(values.size()))
                                  .hex(c.run)
                                  .hex("08 08 07000000 0B")
                                  .bytes();
        const Bytes bytes = write(doc);
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(std::get<std::vector<Value>>(rootArray(read(bytes)).elements), values);
    }
}

TEST(Writer, RefusesAStringThatIsNotUtf8) {
    Document doc;
    // C3 opens a two-byte character and "(" cannot continue it. The bracket also ends the hex
    // escape, as it is no hex digit.
    doc.root = doc.add(StringObject{"\xC3("});
    EXPECT_THROW(write(doc), WriteError);
}

TEST(Writer, RefusesALoneSurrogateChar) {
    Document doc;
    doc.root = doc.add(primitives<char32_t>({U'A', char32_t{0xD800}}));
    try {
        write(doc);
        // Reached only when write accepts the document; FAIL then leaves the test.
        FAIL();
    } catch (const WriteError& e) {
        EXPECT_EQ(e.problem(), "Char[2] array: Char U+D800 has no UTF-8 form");
    }
}

TEST(Writer, RefusesLengthsThatDoNotMatchTheElements) {
    Document doc;
    // The array starts out valid with three elements. Only its shape is changed, to 2 x 2 = 4.
    ArrayObject a = primitives<std::int32_t>({1, 2, 3});
    a.kind = ArrayKind::Rectangular;
    a.lengths = {2, 2};
    doc.root = doc.add(std::move(a));
    try {
        write(doc);
        FAIL();
    } catch (const WriteError& e) {
        EXPECT_EQ(e.problem(), "Int32[2,2] array: array lengths make 4 elements but it holds 3");
    }
}

TEST(Writer, RefusesAValueOfTheWrongType) {
    Document doc;
    const LibraryRef lib = doc.addLibrary("lib");
    const LayoutRef c = doc.addLayout({"C", lib, {"n"}, {MemberType::of(PrimitiveType::Int32)}});
    // The layout declares n as Int32. An Int16 is refused although 1 would fit, since the type
    // must match exactly.
    doc.root = doc.add(ClassObject{c, {Primitive{std::int16_t{1}}}});
    try {
        write(doc);
        FAIL();
    } catch (const WriteError& e) {
        EXPECT_EQ(e.problem(), "C.n: expects a Int32 value");
    }
}

TEST(Writer, RefusesADanglingReference) {
    Document doc;
    // The array itself is the document's only object, so index 7 points at nothing.
    doc.root = doc.add(objects({ObjectRef{7}}));
    EXPECT_THROW(write(doc), WriteError);
}

TEST(Writer, RefusesAStructThatContainsItself) {
    Document doc;
    const LibraryRef lib = doc.addLibrary("lib");
    const LayoutRef s = doc.addLayout({"S", lib, {"v"}, {MemberType::object()}});
    // ObjectRef{0} is a placeholder, because the struct's own reference exists only after add
    // returns. The next line puts in a struct that refers to itself.
    const ObjectRef loop = doc.add(ClassObject{s, {ObjectRef{0}}, true});
    doc.objects[loop.index] = Object{ClassObject{s, {loop}, true}};
    doc.root = doc.add(objects({loop}));
    try {
        write(doc);
        FAIL();
    } catch (const WriteError& e) {
        // A struct is written in place where it is used, so one that contains itself would have no
        // end; the nesting limit is what stops it. Only part of the message is compared.
        EXPECT_NE(e.problem().find("structs nest deeper than 64"), std::string::npos) << e.what();
    }
}

TEST(Writer, ReferenceCyclesAreWrittenOnce) {
    Document doc;
    const LibraryRef lib = doc.addLibrary("lib");
    const LayoutRef node =
        doc.addLayout({"Node", lib, {"next"}, {MemberType::classType("Node", lib)}});
    // Node a starts with a null, because b cannot be referred to before it is added. Once b points
    // to a, the null is replaced and the cycle is closed.
    const ObjectRef a = doc.add(ClassObject{node, {Null{}}});
    const ObjectRef b = doc.add(ClassObject{node, {a}});
    std::get<ClassObject>(doc.objects[a.index].body).members[0] = b;
    doc.root = a;
    const Document back = read(write(doc));
    const auto* first = back.get<ClassObject>(Value{back.root});
    ASSERT_NE(first, nullptr);
    const auto* second = back.get<ClassObject>(first->members[0]);
    ASSERT_NE(second, nullptr);
    // Two steps along `next` must lead back to the root object itself, not to a second copy of it.
    EXPECT_EQ(std::get<ObjectRef>(second->members[0]), back.root);
}

} // namespace
