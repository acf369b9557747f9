// GameState -> nrbf::Document (and the bare path list the field hash streams).
#include "match/state_rules.h"
#include "match/state_schema.h"
#include "match/state_stream.h"
#include "nrbf/writer.h"

#include <fmt/format.h>
#include <map>
#include <string>
#include <utility>

namespace lexidice {
namespace {

using nrbf::ArrayKind;
using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::LayoutRef;
using nrbf::MemberType;
using nrbf::Null;
using nrbf::ObjectRef;
using nrbf::Primitive;
using nrbf::PrimitiveColumn;
using nrbf::PrimitiveType;
using nrbf::Value;

/// One object's members, name, declared type and value side by side, so that the layout and the
/// values cannot drift apart.
struct Members {
    // The three vectors grow only through add(), one entry each, so an index means the same member
    // in all of them.
    std::vector<std::string> names;
    std::vector<MemberType> types;
    std::vector<Value> values;

    Members& add(const char* name, MemberType type, Value value) {
        names.emplace_back(name);
        types.push_back(std::move(type));
        values.push_back(std::move(value));
        return *this;
    }
};

// Builds one document and is then spent. The helpers add the objects below a value first and
// return a reference or Null, which the caller places in its own members; the root is set last.
// They share the document, a layout slot per class that the first object of that class fills, and
// a table of strings already added.
class StateEncoder {
public:
    /// `borrowPreview`: the document refers to the state's preview bytes instead of copying
    /// them, for a document written while the state is still there.
    explicit StateEncoder(bool borrowPreview = false)
        : library_(doc_.addLibrary(schema::kLibrary)), borrowPreview_(borrowPreview) {}

    // Callable only on a temporary or a moved encoder, because it moves the document out at the
    // end and leaves nothing to encode with.
    nrbf::Document state(const GameState& gs) && {
        // The decoder runs the same check after reading, so a state that it would refuse for
        // breaking these rules is stopped before anything is written.
        if (std::string problem = findStateInconsistency(gs); !problem.empty()) {
            throw nrbf::WriteError("the match state breaks its rules: " + problem);
        }
        // Objects: the state, its strings, arrays and vectors, the list and four per path.
        doc_.objects.reserve(40 + 6 * gs.lst.size() + (gs.angles ? gs.angles->size() : 0));
        Members m;
        // The add() calls run in order, each finished before the next one's arguments are
        // evaluated, so objects join the document in member order. The camera vectors therefore
        // create the vector layout before vectorGrid() asks for it.
        m.add("md5", MemberType::string(), text(gs.md5))
            .add("version", MemberType::string(), text(gs.version))
            .add("me", MemberType::string(), text(gs.me))
            .add("rule", MemberType::string(), text(gs.rule))
            .add("score", int32Type(), Primitive{gs.score})
            .add("sz", int32Type(), Primitive{gs.sz})
            .add("hintcnt", int32Type(), Primitive{gs.hintcnt})
            .add("extrascnt", int32Type(), Primitive{gs.extrascnt})
            .add("errcnt", int32Type(), Primitive{gs.errcnt})
            .add("errlim", int32Type(), Primitive{gs.errlim})
            .add("allow_hints", boolType(), Primitive{gs.allow_hints})
            .add("isHintable", boolType(), Primitive{gs.isHintable})
            .add("guessedAll", boolType(), Primitive{gs.guessedAll})
            .add("hint_word", MemberType::string(), text(gs.hint_word))
            .add("dir", int32Type(), Primitive{gs.dir})
            .add("isBack", MemberType::systemClass(schema::kBoolGrid), boolGrid(gs.isBack))
            .add("play_time", MemberType::of(PrimitiveType::Double), Primitive{gs.play_time})
            .add("t_lim", MemberType::of(PrimitiveType::Single), Primitive{gs.t_lim})
            .add("lst", MemberType::systemClass(schema::kList), list(gs.lst))
            .add("sym", MemberType::systemClass(schema::kCharGrid), charGrid(gs.sym))
            .add("preview", MemberType::arrayOf(PrimitiveType::Byte), bytes(gs.preview))
            .add("mcam_vec", vectorType(), vector(gs.mcam_vec))
            .add("smcam_vec", vectorType(), vector(gs.smcam_vec))
            .add("fld_vec", vectorType(), vector(gs.fld_vec))
            .add("angles", MemberType::classType(schema::kVectorGrid, library_),
                 vectorGrid(gs.angles))
            .add("loaded", boolType(), Primitive{gs.loaded});
        doc_.root = object(stateLayout_, schema::kState, std::move(m));
        return std::move(doc_);
    }

    // The list itself becomes the root, with no state around it and no consistency check. std::get
    // can't fail, because list() returns a reference even for no paths.
    nrbf::Document pathList(std::span<const Path> paths) && {
        doc_.root = std::get<ObjectRef>(list(paths));
        return std::move(doc_);
    }

private:
    static MemberType int32Type() { return MemberType::of(PrimitiveType::Int32); }
    static MemberType boolType() { return MemberType::of(PrimitiveType::Boolean); }
    MemberType vectorType() const { return MemberType::classType(schema::kVector, library_); }

    /// A class object; the class's layout is made from its first object.
    ObjectRef object(std::optional<LayoutRef>& layout, const char* className, Members m,
                     bool valueType = false, bool systemClass = false) {
        // Names and types are used only for the first object of a class; later calls pass values
        // alone. Every caller with the same layout slot must therefore add its members in the same
        // order, or values would land under the wrong names.
        if (!layout) {
            layout =
                doc_.addLayout({className, systemClass ? std::nullopt : std::optional{library_},
                                std::move(m.names), std::move(m.types)});
        }
        return doc_.add(ClassObject{*layout, std::move(m.values), valueType});
    }

    /// Equal texts share one string object.
    Value text(const std::optional<std::string>& s) {
        if (!s) {
            return Null{};
        }
        // try_emplace inserts an empty reference for a new text, and it is filled straight away.
        // Two paths with the same `user` thus refer to one string object, which is added once.
        const auto [it, fresh] = strings_.try_emplace(*s);
        if (fresh) {
            it->second = doc_.add(nrbf::StringObject{*s});
        }
        return it->second;
    }

    /// The vector surrogate: a struct of three Singles named x, y, z.
    Value vector(const glm::vec3& v) {
        if (vectorLayout_) { // the common case (every die's angles): skip the member names
            // The values must stay in the order x, y, z of the member list below, since the layout
            // made from it is what names them here.
            return doc_.add(ClassObject{
                *vectorLayout_, {Primitive{v.x}, Primitive{v.y}, Primitive{v.z}}, true});
        }
        Members m;
        m.add("x", MemberType::of(PrimitiveType::Single), Primitive{v.x})
            .add("y", MemberType::of(PrimitiveType::Single), Primitive{v.y})
            .add("z", MemberType::of(PrimitiveType::Single), Primitive{v.z});
        return object(vectorLayout_, schema::kVector, std::move(m), true);
    }

    // An empty vector becomes an array of length 0, never Null.
    Value shorts(const std::vector<std::int16_t>& values) {
        return doc_.add(ArrayObject{ArrayKind::Single,
                                    {static_cast<std::int32_t>(values.size())},
                                    {},
                                    MemberType::of(PrimitiveType::Int16),
                                    PrimitiveColumn{values}});
    }

    // The two coordinate arrays are new objects for each path, while `word` and `user` go through
    // text() and may be shared with other paths or with the state's own strings.
    Value path(const Path& p) {
        Members m;
        m.add("word", MemberType::string(), text(p.word))
            .add("x", MemberType::arrayOf(PrimitiveType::Int16), shorts(p.x))
            .add("y", MemberType::arrayOf(PrimitiveType::Int16), shorts(p.y))
            .add("face", MemberType::of(PrimitiveType::Int16), Primitive{p.face})
            .add("user", MemberType::string(), text(p.user))
            .add("isExtra", boolType(), Primitive{p.isExtra})
            .add("isSeen", boolType(), Primitive{p.isSeen})
            .add("ptr", int32Type(), Primitive{p.ptr});
        return object(pathLayout_, schema::kPath, std::move(m));
    }

    /// The platform list as if built by one append per path: capacity 0, 4, 8, …; one change
    /// per append.
    Value list(std::span<const Path> paths) {
        // Slots start as Null and only the first paths.size() are filled. Going by the capacities
        // above, five paths give eight slots, the last three Null, and the decoder skips those
        // because it stops at `_size`.
        std::vector<Value> items(static_cast<std::size_t>(schema::listCapacity(paths.size())),
                                 Null{});
        for (std::size_t i = 0; i < paths.size(); ++i) {
            items[i] = path(paths[i]);
        }
        const auto capacity = static_cast<std::int32_t>(items.size());
        // Here the length is the capacity, not the number of paths; that number is stored only in
        // `_size` below.
        const ObjectRef array = doc_.add(ArrayObject{ArrayKind::Single,
                                                     {capacity},
                                                     {},
                                                     MemberType::classType(schema::kPath, library_),
                                                     std::move(items)});
        const auto size = static_cast<std::int32_t>(paths.size());
        Members m;
        m.add("_items", MemberType::classType(schema::kPathArray, library_), array)
            .add("_size", int32Type(), Primitive{size})
            .add("_version", int32Type(), Primitive{size});
        // A system class is given no library in its layout, unlike the state, path and vector
        // classes.
        return object(listLayout_, schema::kList, std::move(m), false, true);
    }

    template <class T, std::size_t Rank>
    static std::vector<std::int32_t> lengths(const MdArray<T, Rank>& a) {
        // One entry per dimension, in the grid's own order, which the decoder's extents() reads
        // back in the same order.
        std::vector<std::int32_t> out;
        for (const std::size_t e : a.extents()) {
            out.push_back(static_cast<std::int32_t>(e));
        }
        return out;
    }

    Value boolGrid(const std::optional<MdArray<bool, 2>>& grid) {
        if (!grid) {
            return Null{};
        }
        // The values go in flat, as MdArray stores them; only the lengths carry the shape.
        return doc_.add(ArrayObject{ArrayKind::Rectangular,
                                    lengths(*grid),
                                    {},
                                    MemberType::of(PrimitiveType::Boolean),
                                    PrimitiveColumn{grid->values()}});
    }

    Value charGrid(const std::optional<MdArray<char16_t, 3>>& grid) {
        if (!grid) {
            return Null{};
        }
        // Widened one unit at a time to the 32-bit characters a Char column holds. Surrogate pairs
        // are not joined, so the count still matches the lengths and each value fits the decoder's
        // 0xFFFF limit.
        const std::vector<char16_t>& units = grid->values();
        return doc_.add(
            ArrayObject{ArrayKind::Rectangular,
                        lengths(*grid),
                        {},
                        MemberType::of(PrimitiveType::Char),
                        PrimitiveColumn{std::vector<char32_t>(units.begin(), units.end())}});
    }

    /// Every die's angles as one struct column: three columns of Singles, not an object each.
    Value vectorGrid(const std::optional<MdArray<glm::vec3, 3>>& grid) {
        if (!grid) {
            return Null{};
        }
        if (!vectorLayout_) {
            // Needed because a struct column refers to a layout, and the layout is made only along
            // with a first vector.
            vector(glm::vec3{}); // the layout; the object it makes is never referred to
        }
        // Turns the list of vectors into three columns: (1,2,3), (4,5,6) becomes x = 1,4, y = 2,5
        // and z = 3,6. The decoder's vectors() reverses this.
        std::vector<float> x, y, z;
        x.reserve(grid->size());
        y.reserve(grid->size());
        z.reserve(grid->size());
        for (const glm::vec3& v : grid->values()) {
            x.push_back(v.x);
            y.push_back(v.y);
            z.push_back(v.z);
        }
        nrbf::StructColumn structs{*vectorLayout_, {}};
        // Columns are matched to member names by position, so they must follow the x, y, z order
        // in which vector() declares the layout.
        structs.members.emplace_back(std::move(x));
        structs.members.emplace_back(std::move(y));
        structs.members.emplace_back(std::move(z));
        return doc_.add(ArrayObject{
            ArrayKind::Rectangular, lengths(*grid), {}, vectorType(), std::move(structs)});
    }

    /// The preview is large: when borrowing, the writer copies it straight from the state.
    Value bytes(const std::optional<std::vector<std::uint8_t>>& data) {
        if (!data) {
            return Null{};
        }
        // With borrowing, the document holds a view of the state's own bytes, so the state must
        // neither change nor go away until the document has been written.
        return doc_.add(ArrayObject{ArrayKind::Single,
                                    {static_cast<std::int32_t>(data->size())},
                                    {},
                                    MemberType::of(PrimitiveType::Byte),
                                    borrowPreview_ ? nrbf::Elements{nrbf::ByteView{*data}}
                                                   : nrbf::Elements{PrimitiveColumn{*data}}});
    }

    // Must stay declared before `library_`: members are initialised in this order, and the
    // constructor calls doc_.addLibrary() to set `library_`.
    nrbf::Document doc_;
    nrbf::LibraryRef library_;
    bool borrowPreview_;
    // Empty until the first object of the class is added, so a class that never occurs gets no
    // layout.
    std::optional<LayoutRef> stateLayout_, pathLayout_, vectorLayout_, listLayout_;
    std::map<std::string, ObjectRef, std::less<>> strings_;
};

} // namespace

// The returned document can outlive `gs`, so the preview is copied, not borrowed.
nrbf::Document stateDocument(const GameState& gs) {
    return StateEncoder().state(gs);
}

// Borrowing works here because the document is a temporary that is written out within this one
// expression, while `gs` is still alive.
nrbf::Bytes writeState(const GameState& gs) {
    return nrbf::write(StateEncoder(true).state(gs));
}

nrbf::Bytes writePathList(std::span<const Path> paths) {
    return nrbf::write(StateEncoder().pathList(paths));
}

// Turns failures into an empty result instead of an exception: a broken state rule, a write error
// or a failed allocation all derive from std::exception. The reason goes to `log` alone, so
// without one the caller learns only that it failed.
std::optional<nrbf::Bytes> Serialize(const GameState& toSerialize, const LogSink& log) {
    try {
        return writeState(toSerialize);
    } catch (const std::exception& e) {
        if (log) {
            log(fmt::format("exception {}", e.what()));
        }
        return std::nullopt;
    }
}

} // namespace lexidice
