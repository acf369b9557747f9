// The annotated conforming stream of the format description, written by hand, against the writer
// and the reader. One correction to the description: the inline Vec3 record's MemberTypeInfo starts
// with its three BinaryType bytes (00 00 00, Primitive) before the three Single codes (0B 0B 0B);
// the description prints only the codes, which no reader can parse (11 is not a BinaryType).
#include "nrbf/reader.h"
#include "nrbf/writer.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace nrbf;
using streamtest::StreamBytes;

constexpr const char* kLibrary = "probe, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kList =
    "System.Collections.Generic.List`1[[P, probe, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

/// The example's graph: GS with a list of two P, a shared "DEFAULT", an inline Vec3.
Document exampleGraph() {
    // Parts are added before the objects that refer to them, since add() is what yields the
    // reference. The ids in the stream do not follow this order: the root, added last, gets 1.
    Document doc;
    const LibraryRef lib = doc.addLibrary(kLibrary);
    // Names and types are parallel lists, and the values given to the root object at the end must
    // follow the same order.
    const LayoutRef gs = doc.addLayout(
        {"GS",
         lib,
         {"md5", "rule", "sz", "isBack", "lst", "sym", "preview", "v", "angles"},
         {MemberType::string(), MemberType::string(), MemberType::of(PrimitiveType::Int32),
          MemberType::systemClass("System.Boolean[,]"), MemberType::systemClass(kList),
          MemberType::systemClass("System.Char[,,]"), MemberType::arrayOf(PrimitiveType::Byte),
          MemberType::classType("Vec3", lib), MemberType::classType("Vec3[,,]", lib)}});
    const LayoutRef vec3 = doc.addLayout(
        {"Vec3",
         lib,
         {"x", "y", "z"},
         {MemberType::of(PrimitiveType::Single), MemberType::of(PrimitiveType::Single),
          MemberType::of(PrimitiveType::Single)}});
    // No library is given because this is a system class, so its record carries no library id.
    const LayoutRef list =
        doc.addLayout({kList,
                       std::nullopt,
                       {"_items", "_size", "_version"},
                       {MemberType::classType("P[]", lib), MemberType::of(PrimitiveType::Int32),
                        MemberType::of(PrimitiveType::Int32)}});
    const LayoutRef p = doc.addLayout(
        {"P",
         lib,
         {"word", "x", "face", "isSeen"},
         {MemberType::string(), MemberType::arrayOf(PrimitiveType::Int16),
          MemberType::of(PrimitiveType::Int16), MemberType::of(PrimitiveType::Boolean)}});

    // The final true marks a value type. Such an object is written in place where it is used, not
    // as a reference to a later record.
    const auto vector = [&](float x, float y, float z) {
        return doc.add(ClassObject{vec3, {Primitive{x}, Primitive{y}, Primitive{z}}, true});
    };
    const auto shorts = [&](std::vector<std::int16_t> values) {
        // The length is read first, because the vector is moved from further down.
        const auto n = static_cast<std::int32_t>(values.size());
        return doc.add(ArrayObject{ArrayKind::Single,
                                   {n},
                                   {},
                                   MemberType::of(PrimitiveType::Int16),
                                   PrimitiveColumn{std::move(values)}});
    };

    const ObjectRef rule = doc.add(StringObject{"DEFAULT"});
    // A rectangular array keeps its elements in one flat column, as many as the product of its
    // lengths: here 2 * 2 = 4.
    const ObjectRef isBack = doc.add(ArrayObject{ArrayKind::Rectangular,
                                                 {2, 2},
                                                 {},
                                                 MemberType::of(PrimitiveType::Boolean),
                                                 PrimitiveColumn{std::vector<bool>(4, false)}});
    // The second character lies outside ASCII and takes two bytes in the stream, so the element
    // count and the byte count differ.
    const ObjectRef sym = doc.add(ArrayObject{ArrayKind::Rectangular,
                                              {1, 1, 2},
                                              {},
                                              MemberType::of(PrimitiveType::Char),
                                              PrimitiveColumn{std::vector<char32_t>{U'A', U'é'}}});
    const ObjectRef angles =
        doc.add(ArrayObject{ArrayKind::Rectangular,
                            {1, 1, 2},
                            {},
                            MemberType::classType("Vec3", lib),
                            std::vector<Value>{vector(0, 0, 0), vector(0, 0, 0)}});
    const ObjectRef p1 = doc.add(ClassObject{p,
                                             {doc.add(StringObject{"CAT"}), shorts({1, 2, 3}),
                                              Primitive{std::int16_t{2}}, Primitive{false}}});
    // Uses the same string object as the root's second member, so the stream must hold "DEFAULT"
    // once and refer back to it here.
    const ObjectRef p2 =
        doc.add(ClassObject{p, {rule, shorts({0}), Primitive{std::int16_t{0}}, Primitive{false}}});
    // The list has room for four and uses two. The two nulls at the end are what the writer has to
    // fold into one record.
    const ObjectRef items = doc.add(ArrayObject{ArrayKind::Single,
                                                {4},
                                                {},
                                                MemberType::classType("P", lib),
                                                std::vector<Value>{p1, p2, Null{}, Null{}}});
    const ObjectRef lst =
        doc.add(ClassObject{list, {items, Primitive{std::int32_t{2}}, Primitive{std::int32_t{2}}}});
    doc.root = doc.add(ClassObject{gs,
                                   {Null{}, rule, Primitive{std::int32_t{2}}, isBack, lst, sym,
                                    Null{}, vector(1, 2, 3), angles}});
    return doc;
}

/// The example's bytes, record by record (with the correction above).
std::vector<std::uint8_t> exampleBytes() {
    StreamBytes b;
    // The root id is 1, the header id is -1, and the version is 1.0. All integers have the low
    // byte first.
    b.hex("00 01000000 FFFFFFFF 01000000 00000000");
    b.hex("0C 02000000").lps(kLibrary);
    b.hex("05 01000000").lps("GS").hex("09000000");
    for (const char* name :
         {"md5", "rule", "sz", "isBack", "lst", "sym", "preview", "v", "angles"}) {
        b.lps(name);
    }
    // One kind byte for each of the nine members, in order. The details follow separately, and
    // only for the kinds that need them: the two strings (01) have none, while the Int32 adds its
    // code 08 and the classes add their names.
    b.hex("01 01 00 03 03 03 07 04 04");
    b.hex("08").lps("System.Boolean[,]").lps(kList).lps("System.Char[,,]");
    b.hex("02").lps("Vec3").hex("02000000").lps("Vec3[,,]").hex("02000000");
    // The library of GS itself, after the ids that belong to its members' types.
    b.hex("02000000");
    b.hex("0A");
    // The string's first use, so it is written here in full under id 3.
    b.hex("06 03000000").lps("DEFAULT");
    // The number 2, then references to objects 4, 5 and 6, whose records come after the root's,
    // and a null for preview.
    b.hex("02000000 09 04000000 09 05000000 09 06000000 0A");
    // F9FFFFFF is -7: an object written in place has a negative id, though its number comes from
    // the same count as the others.
    b.hex("05 F9FFFFFF").lps("Vec3").hex("03000000").lps("x").lps("y").lps("z");
    // Three kinds, three codes, the library id, then the floats 1, 2 and 3.
    b.hex("00 00 00 0B 0B 0B 02000000 0000803F 00000040 00004040");
    b.hex("09 08000000");
    // Rank 2 with lengths 2 and 2, then kind 00 with code 01 for Boolean, and one byte for each of
    // the four elements.
    b.hex("07 04000000 02 02000000 02000000 02000000 00 01 00 00 00 00");
    b.hex("04 05000000").lps(kList).hex("03000000").lps("_items").lps("_size").lps("_version");
    b.hex("04 00 00").lps("P[]").hex("02000000 08 08");
    b.hex("09 09000000 02000000 02000000");
    // Character code 03, then 41 for A and C3 A9 for the accented letter: two elements in three
    // bytes.
    b.hex("07 06000000 02 03000000 01000000 01000000 02000000 00 03 41 C3A9");
    b.hex("07 08000000 02 03000000 01000000 01000000 02000000 04").lps("Vec3").hex("02000000");
    // Object -10 names -7 as the one that described its class, so the member names and types are
    // not repeated. The next line does the same for -11.
    b.hex("01 F6FFFFFF F9FFFFFF 00000000 00000000 00000000");
    b.hex("01 F5FFFFFF F9FFFFFF 00000000 00000000 00000000");
    b.hex("07 09000000 00 01000000 04000000 04").lps("P").hex("02000000");
    // References to objects 12 and 13, then a single record that stands for two nulls.
    b.hex("09 0C000000 09 0D000000 0D 02");
    b.hex("05 0C000000").lps("P").hex("04000000").lps("word").lps("x").lps("face").lps("isSeen");
    b.hex("01 07 00 00 07 07 01 02000000");
    // The new string CAT comes in full, the array as a reference to 15, then 2 in two bytes and
    // false in one.
    b.hex("06 0E000000").lps("CAT").hex("09 0F000000 0200 00");
    // Object 13 borrows the class description of 12, and its word is a reference to string 3, the
    // shared "DEFAULT".
    b.hex("01 0D000000 0C000000 09 03000000 09 11000000 0000 00");
    // Id 15, three elements, code 07 for Int16, then 1, 2 and 3 in two bytes each.
    b.hex("0F 0F000000 03000000 07 0100 0200 0300");
    // Id 11 hex is 17; no record in this stream carries 16, and the writer has to leave the same
    // gap.
    b.hex("0F 11000000 01000000 07 0000");
    b.hex("0B");
    return b.bytes();
}

TEST(ExampleStream, WriterProducesTheAnnotatedBytes) {
    EXPECT_EQ(write(exampleGraph()), exampleBytes());
}

TEST(ExampleStream, ReaderRebuildsTheGraph) {
    const Document doc = read(exampleBytes());
    const auto& gs = std::get<ClassObject>(doc.at(doc.root).body);
    const ClassLayout& layout = doc.layouts[gs.layout];
    EXPECT_EQ(layout.name, "GS");
    ASSERT_EQ(layout.memberNames.size(), 9u);
    // The layout's library is optional, so reading it relies on GS having one.
    EXPECT_EQ(doc.libraries[*layout.library], kLibrary);

    EXPECT_TRUE(std::holds_alternative<Null>(gs.members[0]));
    // get() is given the wanted type and its result is tested for null before use, here and for
    // each object below.
    const auto* rule = doc.get<StringObject>(gs.members[1]);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->value, "DEFAULT");
    EXPECT_EQ(std::get<Primitive>(gs.members[2]), Primitive{std::int32_t{2}});

    const auto* sym = doc.get<ArrayObject>(gs.members[5]);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->lengths, (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(std::get<std::vector<char32_t>>(std::get<PrimitiveColumn>(sym->elements)),
              (std::vector<char32_t>{U'A', U'é'}));

    const auto* v = doc.get<ClassObject>(gs.members[7]);
    ASSERT_NE(v, nullptr);
    // The flag must survive reading, since it decides that the object is written in place again.
    EXPECT_TRUE(v->valueType);
    EXPECT_EQ(v->members[2], Value{Primitive{3.0f}});

    const auto* lst = doc.get<ClassObject>(gs.members[4]);
    ASSERT_NE(lst, nullptr);
    const auto* items = doc.get<ArrayObject>(lst->members[0]);
    ASSERT_NE(items, nullptr);
    const auto& slots = std::get<std::vector<Value>>(items->elements);
    // The one null record has to be spread out again, so that the list's array is back to four
    // slots.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<Null>(slots[3]));
    const auto* second = doc.get<ClassObject>(slots[1]);
    ASSERT_NE(second, nullptr);
    // The second path's word is the very string object of `rule`.
    EXPECT_EQ(std::get<ObjectRef>(second->members[0]), std::get<ObjectRef>(gs.members[1]));
}

// Leaves the hand-built graph out, so it shows that the reader keeps all the writer needs, the
// shared string included.
TEST(ExampleStream, ReadThenWriteGivesTheSameBytes) {
    EXPECT_EQ(write(read(exampleBytes())), exampleBytes());
}

TEST(ExampleStream, TheUncorrectedVec3RecordIsRejected) {
    std::vector<std::uint8_t> bytes = exampleBytes();
    const std::vector<std::uint8_t> fixed = {0x00, 0x00, 0x00, 0x0B, 0x0B, 0x0B};
    // The six bytes occur first in the inline Vec3 record, which is the one to be cut.
    const auto at = std::search(bytes.begin(), bytes.end(), fixed.begin(), fixed.end());
    ASSERT_NE(at, bytes.end());
    // Without the three kind bytes the codes move up into their place, so the reader takes 0B,
    // which is 11, for a kind.
    bytes.erase(at, at + 3);
    try {
        read(bytes);
        FAIL() << "read an unparseable MemberTypeInfo";
    } catch (const FormatError& e) {
        // The exact text is compared, so a failure at some other point of the stream would not
        // pass for this one.
        EXPECT_EQ(e.problem(), "11 is not a binary type");
    }
}

} // namespace
