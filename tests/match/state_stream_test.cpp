// The match-state stream: states round-trip with every member, the reader takes every form a
// conforming writer may give the same state, and a stream that holds no valid state is refused.
#include "match/state_stream.h"
#include "nrbf/writer.h"
#include "test_states.h"
#include "tiny_state.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace lexidice;
using statetest::fieldState;

// `name` becomes part of the test name, so it must be unique in the table and made of letters,
// digits and underscores only.
struct NamedState {
    const char* name;
    GameState state;
};

// The states range from no field at all through 1 x 1 up to 12 x 12, with and without the optional
// preview and angles, so both the null and the filled form of those members are written.
std::vector<NamedState> stateTable() {
    GameState n12 = fieldState(12, true, statetest::kPreview1280x720);
    // Twelve more laid words and an extra word on the large field.
    for (int i = 0; i < 12; ++i) {
        // The third argument, i % 6 + 1, goes from 1 to 6 twice over the twelve words.
        n12.lst.push_back(statetest::laidWord("WORDS" + std::to_string(i), i, i % 6 + 1, 12));
    }
    return {
        {"Fresh", GameState{}},
        {"Tiny", statetest::tinyState()},
        {"MidMatch", statetest::midMatchState()},
        {"NullPreviewAndAngles", fieldState(5, false)},
        {"N3WithPreview", fieldState(3, true, statetest::kPreview1280x720)},
        {"N12WithPreview", n12},
        {"PortraitPreview", fieldState(7, true, statetest::kPreview1080x1920)},
    };
}

// The state under test is the parameter, so each row of the table runs and fails as a test of its
// own.
class RoundTrip : public testing::TestWithParam<NamedState> {};

TEST_P(RoundTrip, EveryMemberComesBack) {
    const GameState& original = GetParam().state;
    const nrbf::Bytes bytes = writeState(original);
    const GameState back = readState(bytes);
    EXPECT_EQ(back, original);
    // Spot checks that equality is not vacuous.
    EXPECT_EQ(back.lst.size(), original.lst.size());
    EXPECT_EQ(back.preview.has_value(), original.preview.has_value());
    EXPECT_EQ(back.angles.has_value(), original.angles.has_value());
    // Writing the state again must give the same bytes, so reading loses nothing the writer uses,
    // and the ids and the list capacity do not depend on how the state came about.
    EXPECT_EQ(writeState(back), bytes);
}

INSTANTIATE_TEST_SUITE_P(States, RoundTrip, testing::ValuesIn(stateTable()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StateStream, N12StateCarriesTheWholePreview) {
    const GameState gs = fieldState(12, true, statetest::kPreview1280x720);
    ASSERT_EQ(gs.preview->size(), 276414u);
    const GameState back = readState(writeState(gs));
    EXPECT_EQ(*back.preview, *gs.preview);
    EXPECT_EQ(back.angles->extents(), (MdArray<glm::vec3, 3>::Extents{12, 12, 7}));
    // The indices lie at or near the far ends, where a wrong stride or a swapped dimension would
    // show. Angles has seven layers, so its last is 6; sym has six, so its last is 5.
    EXPECT_EQ((*back.angles)(11, 3, 6), (*gs.angles)(11, 3, 6));
    EXPECT_EQ((*back.sym)(11, 0, 5), (*gs.sym)(11, 0, 5));
    EXPECT_EQ((*back.isBack)(0, 11), (*gs.isBack)(0, 11));
}

TEST(StateStream, PathsComeBackInOrderWithCellsFlagsAndUser) {
    const GameState gs = statetest::midMatchState();
    const GameState back = readState(writeState(gs));
    ASSERT_EQ(back.lst.size(), 8u);
    for (std::size_t i = 0; i < gs.lst.size(); ++i) {
        // Compares path by path, so that a failure names the index.
        EXPECT_EQ(back.lst[i], gs.lst[i]) << "path " << i;
    }
    EXPECT_EQ(back.lst[6].user, "ANNA");
    EXPECT_TRUE(back.lst[7].isExtra);
}

// ---- alternative forms -----------------------------------------------------------------------

/// Every struct column as value-type objects of their own, one per element: the document a
/// writer without struct columns would have been given.
void unfoldStructColumns(nrbf::Document& doc) {
    // The size is read again on each pass because the loop appends objects. Those are class
    // objects without columns, so the pass skips them and the loop ends.
    for (std::size_t a = 0; a < doc.objects.size(); ++a) {
        auto* array = std::get_if<nrbf::ArrayObject>(&doc.objects[a].body);
        auto* structs = array ? std::get_if<nrbf::StructColumn>(&array->elements) : nullptr;
        if (structs == nullptr) {
            continue;
        }
        // Copied because adding objects may move the ones already there, which would leave
        // `structs` pointing at old memory.
        const nrbf::StructColumn column = *structs;
        std::vector<nrbf::Value> elements;
        for (std::size_t i = 0; i < nrbf::elementCount(*array); ++i) {
            nrbf::ClassObject object{column.layout, {}, true};
            for (const nrbf::PrimitiveColumn& m : column.members) {
                // Takes the value at position i from each member column, so three columns x, y and
                // z become one object with x[i], y[i] and z[i].
                std::visit(
                    [&](const auto& vs) { object.members.emplace_back(nrbf::Primitive{vs[i]}); },
                    m);
            }
            elements.push_back(doc.add(std::move(object)));
        }
        // Looked up again by index, since `array` may no longer be valid after the adds.
        std::get<nrbf::ArrayObject>(doc.objects[a].body).elements = std::move(elements);
    }
}

// Unfolds the struct columns first, so that `change` meets each vector as an object it can alter
// by itself. The changes affect only the form of the stream, so the result is then compared with
// the state that went in.
template <class F> GameState rewrittenThenRead(const GameState& gs, F change) {
    nrbf::Document doc = stateDocument(gs);
    unfoldStructColumns(doc);
    change(doc);
    return readState(nrbf::write(doc));
}

TEST(StateStream, WritesTheBytesOfAnObjectPerVectorAndACopiedPreview) {
    for (const NamedState& named : stateTable()) {
        nrbf::Document doc = stateDocument(named.state);
        unfoldStructColumns(doc);
        // Struct columns are only a compact way to hold the vectors in memory; the stream must not
        // show whether they were used.
        EXPECT_EQ(writeState(named.state), nrbf::write(doc)) << named.name;
    }
}

TEST(StateStream, ReadsVectorsOfWhichSomeAreWrittenByReference) {
    const GameState gs = fieldState(5, true, 300);
    // 0 is the first vector of the angles array and 17 one further in. The remaining vectors stay
    // inline, so the reader has to cope with both forms within one array.
    for (const std::size_t byReference : {std::size_t{0}, std::size_t{17}}) {
        const GameState back = rewrittenThenRead(gs, [&](nrbf::Document& doc) {
            std::size_t seen = 0;
            for (nrbf::Object& o : doc.objects) {
                auto* c = std::get_if<nrbf::ClassObject>(&o.body);
                // The counter goes up only for value-type objects, because && stops before it for
                // the others. Positions 0 to 2 are the three camera vectors, so position 3 is the
                // first of angles.
                if (c != nullptr && c->valueType &&
                    seen++ == byReference + 3) { // after the cameras
                    c->valueType = false;
                }
            }
        });
        EXPECT_EQ(back, gs) << byReference;
    }
}

// Here no object is left inline, so the camera vectors too are written as references to records
// that stand elsewhere in the stream.
TEST(StateStream, ReadsVectorsWrittenByReference) {
    const GameState gs = statetest::midMatchState();
    const GameState back = rewrittenThenRead(gs, [](nrbf::Document& doc) {
        for (nrbf::Object& o : doc.objects) {
            if (auto* c = std::get_if<nrbf::ClassObject>(&o.body)) {
                c->valueType = false;
            }
        }
    });
    EXPECT_EQ(back, gs);
}

TEST(StateStream, ReadsTheListWrittenInline) {
    const GameState gs = statetest::midMatchState();
    const GameState back = rewrittenThenRead(gs, [](nrbf::Document& doc) {
        for (nrbf::Object& o : doc.objects) {
            auto* c = std::get_if<nrbf::ClassObject>(&o.body);
            // The layout carries the full generic type name, so its beginning is enough to pick
            // out the list.
            if (c != nullptr && doc.layouts[c->layout].name.starts_with("System.Collections")) {
                c->valueType = true;
            }
        }
    });
    EXPECT_EQ(back, gs);
}

// The state's own writer lets equal strings share one object, as `me` and the finder of a path
// can. Another writer may repeat them, so here each string member gets a copy under an id of its
// own.
TEST(StateStream, ReadsEveryStringAsItsOwnObject) {
    const GameState gs = statetest::midMatchState();
    const GameState back = rewrittenThenRead(gs, [](nrbf::Document& doc) {
        const std::size_t n = doc.objects.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto* c = std::get_if<nrbf::ClassObject>(&doc.objects[i].body);
            if (c == nullptr) {
                continue;
            }
            for (std::size_t m = 0; m < c->members.size(); ++m) {
                if (const auto* s = doc.get<nrbf::StringObject>(c->members[m])) {
                    // Copied first because `s` points into the document, which the add below may
                    // move.
                    nrbf::StringObject copy = *s;
                    const nrbf::ObjectRef fresh = doc.add(std::move(copy));
                    std::get<nrbf::ClassObject>(doc.objects[i].body).members[m] = fresh;
                    // The add may have moved this object too, so the pointer is fetched again
                    // before the loop goes on.
                    c = std::get_if<nrbf::ClassObject>(&doc.objects[i].body);
                }
            }
        }
    });
    EXPECT_EQ(back, gs);
}

TEST(StateStream, ReadsItemsWrittenAsAnObjectArray) {
    const GameState gs = statetest::midMatchState();
    const GameState back = rewrittenThenRead(gs, [](nrbf::Document& doc) {
        for (nrbf::Object& o : doc.objects) {
            auto* a = std::get_if<nrbf::ArrayObject>(&o.body);
            // Only the declared element type changes, from Path to plain object; the slots still
            // refer to the same paths.
            if (a != nullptr && a->element.className == "Path") {
                a->element = nrbf::MemberType::object();
            }
        }
    });
    EXPECT_EQ(back, gs);
}

TEST(StateStream, ReadsSingleNullsInPlaceOfARun) {
    const GameState gs = fieldState(3, false); // six paths, capacity 8: a run of two nulls
    nrbf::Bytes bytes = writeState(gs);
    // The run follows the six path references of _items, each "09 <id>".
    const std::vector<std::uint8_t> items = {0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00,
                                             0x00, 0x00, 0x04, 0x04, 'P',  'a',  't',
                                             'h',  0x02, 0x00, 0x00, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), items.begin(), items.end());
    ASSERT_NE(at, bytes.end());
    // Skips the 19 bytes of the pattern and six references of 5 bytes each, 49 in all, to reach
    // the null run.
    at += static_cast<long>(items.size() + 6 * 5);
    ASSERT_EQ(at[0], 0x0D);
    ASSERT_EQ(at[1], 0x02);
    // 0D 02 is one record for two nulls, and 0A is one null. Both forms take two bytes here, so
    // nothing after them moves.
    at[0] = 0x0A;
    at[1] = 0x0A;
    EXPECT_EQ(readState(bytes), gs);
}

// The state has no separate form for a missing list, so null and empty come back alike.
TEST(StateStream, ReadsANullListAsEmpty) {
    GameState gs = fieldState(3, false);
    const GameState back = rewrittenThenRead(gs, [](nrbf::Document& doc) {
        auto& root = std::get<nrbf::ClassObject>(doc.objects[doc.root.index].body);
        root.members[*doc.layouts[root.layout].find("lst")] = nrbf::Null{};
    });
    gs.lst.clear();
    EXPECT_EQ(back, gs);
}

// ---- streams that hold no valid state --------------------------------------------------------

template <class F> std::string problemAfter(F change) {
    // Unlike rewrittenThenRead, this leaves the struct columns folded, and it gives the problem
    // text, or "read" if the changed stream was accepted.
    nrbf::Document doc = stateDocument(statetest::midMatchState());
    change(doc);
    const nrbf::Bytes bytes = nrbf::write(doc);
    try {
        readState(bytes);
    } catch (const nrbf::FormatError& e) {
        return e.problem();
    }
    return "read";
}

nrbf::ClassObject& rootOf(nrbf::Document& doc) {
    return std::get<nrbf::ClassObject>(doc.objects[doc.root.index].body);
}

// The name is looked up in the layout, so a test that renames a member has to reach it by index
// instead.
nrbf::Value& member(nrbf::Document& doc, const char* name) {
    nrbf::ClassObject& root = rootOf(doc);
    return root.members[*doc.layouts[root.layout].find(name)];
}

TEST(StateStream, RefusesAMissingMember) {
    EXPECT_EQ(problemAfter([](nrbf::Document& doc) {
                  // Index 5 is sz, after md5, version, me, rule and score. Only the name changes,
                  // so the stream itself stays well formed.
                  doc.layouts[rootOf(doc).layout].memberNames[5] = "size";
              }),
              "match state: GameState has no member 'sz'");
}

TEST(StateStream, RefusesAMemberOfTheWrongType) {
    EXPECT_EQ(problemAfter([](nrbf::Document& doc) {
                  auto& layout = doc.layouts[rootOf(doc).layout];
                  // The declared type and the value change together; otherwise the document would
                  // contradict itself and the state reader would not be what is tested.
                  layout.memberTypes[5] = nrbf::MemberType::of(nrbf::PrimitiveType::Int16);
                  member(doc, "sz") = nrbf::Primitive{std::int16_t{5}};
              }),
              "match state: GameState.sz is not a Int32");
}

TEST(StateStream, RefusesArraysThatDoNotFitTheFieldSize) {
    // The arrays stay 5 x 5. isBack is the first one held against sz, so it is the one named.
    EXPECT_EQ(problemAfter([](nrbf::Document& doc) { member(doc, "sz") = nrbf::Primitive{4}; }),
              "match state: isBack is 5 x 5 but sz is 4");
}

TEST(StateStream, RefusesAPathOffTheField) {
    EXPECT_EQ(problemAfter([](nrbf::Document& doc) {
                  for (nrbf::Object& o : doc.objects) {
                      auto* a = std::get_if<nrbf::ArrayObject>(&o.body);
                      // The first Int16 array met is the x column of the first path. On a 5 x 5
                      // field its cells may run from 0 to 4, so 9 is off it.
                      if (a != nullptr && a->element.primitive == nrbf::PrimitiveType::Int16) {
                          std::get<std::vector<std::int16_t>>(
                              std::get<nrbf::PrimitiveColumn>(a->elements))[0] = 9;
                          return;
                      }
                  }
              }),
              "match state: lst[0] cell 0 (9, 0) is off the 5 x 5 field");
}

TEST(StateStream, RefusesAListLargerThanItsItems) {
    EXPECT_EQ(problemAfter([](nrbf::Document& doc) {
                  auto& list = std::get<nrbf::ClassObject>(
                      doc.objects[std::get<nrbf::ObjectRef>(member(doc, "lst")).index].body);
                  // Member 1 is _size. The eight paths fill eight slots, so 9 is the first size
                  // that claims too much.
                  list.members[1] = nrbf::Primitive{std::int32_t{9}};
              }),
              "match state: GameState.lst has _size 9 but 8 slots");
}

TEST(StateStream, RefusesALetterOutsideUtf16) {
    EXPECT_EQ(problemAfter([](nrbf::Document& doc) {
                  auto& sym = std::get<nrbf::ArrayObject>(
                      doc.objects[std::get<nrbf::ObjectRef>(member(doc, "sym")).index].body);
                  // The document holds letters as whole code points, so it can carry this one. The
                  // state has one UTF-16 unit for each letter, and U+1F3B2 needs two.
                  std::get<std::vector<char32_t>>(
                      std::get<nrbf::PrimitiveColumn>(sym.elements))[0] = U'\U0001F3B2';
              }),
              "match state: GameState.sym holds U+1F3B2, which is not one UTF-16 unit");
}

TEST(StateStream, RefusesAStreamWhoseRootIsNotAState) {
    const GameState gs = fieldState(3, false);
    try {
        // The stream of a path list is valid in itself, but its root is the list.
        readState(writePathList(gs.lst));
        FAIL();
    } catch (const nrbf::FormatError& e) {
        EXPECT_EQ(e.problem(), "match state: the root object is not a GameState");
        // The header takes 17 bytes and the library record 14: its type, four id bytes, a length
        // byte and the eight letters of "lexidice". The root's own record therefore starts at 31.
        EXPECT_EQ(e.offset(), 31u); // after the library record that the list's items name
    }
}

TEST(StateStream, AnEmptyStreamIsAnError) {
    try {
        readState({});
        FAIL();
    } catch (const nrbf::FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "nrbf: empty stream at offset 0");
    }
}

// ---- Serialize --------------------------------------------------------------------------------

TEST(Serialize, GivesTheStreamOfTheState) {
    const GameState gs = statetest::midMatchState();
    std::vector<std::string> lines;
    // Each line is copied into a string, because the view need not outlive the call.
    const auto bytes = Serialize(gs, [&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, writeState(gs));
    // The log is for failures only, so a successful call must leave it untouched.
    EXPECT_TRUE(lines.empty());
}

TEST(Serialize, LogsAFailureAndGivesNothing) {
    GameState gs = fieldState(3, false);
    (*gs.sym)(1, 1, 1) = char16_t{0xDC00}; // a lone surrogate has no UTF-8 form
    std::vector<std::string> lines;
    const auto bytes = Serialize(gs, [&](std::string_view line) { lines.emplace_back(line); });
    // The exception does not reach the caller: the result is empty and the reason goes to the log
    // as a single line.
    EXPECT_FALSE(bytes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "exception nrbf: Char[3,3,6] array: Char U+DC00 has no UTF-8 form");
}

TEST(Serialize, RefusesAStateThatBreaksItsRules) {
    GameState gs = fieldState(3, false);
    // The arrays are still 3 x 3, so the state contradicts itself and is refused by its rules, not
    // by the encoding of a value as in the test above.
    gs.sz = 4;
    std::vector<std::string> lines;
    EXPECT_FALSE(Serialize(gs, [&](std::string_view line) { lines.emplace_back(line); }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "exception nrbf: the match state breaks its rules: isBack is 3 x 3 but sz is 4");
}

} // namespace
