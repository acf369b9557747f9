// nrbf::Document -> GameState. Members are found by name and checked for their type; an error
// names the member and the offset of the record that holds it.
#include "match/state_limits.h"
#include "match/state_rules.h"
#include "match/state_schema.h"
#include "match/state_stream.h"
#include "nrbf/reader.h"

#include <fmt/format.h>
#include <string>

namespace lexidice {
namespace {

using nrbf::ArrayKind;
using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::ClassObject;
using nrbf::Object;
using nrbf::ObjectRef;
using nrbf::Primitive;
using nrbf::PrimitiveColumn;
using nrbf::PrimitiveType;
using nrbf::Value;

/// What an object is called in messages: "GameState", "GameState.lst", "lst[3]". Made into
/// text only for a message.
struct Label {
    // A view, not a copy: the text must outlive the label. The labels made in this decoder start
    // from string literals.
    std::string_view base;
    // npos means "no index", so {"lst", 3} prints as "lst[3]" and {"GameState"} as plain
    // "GameState".
    std::size_t index = std::string_view::npos;

    std::string str() const {
        return index == std::string_view::npos ? std::string(base)
                                               : fmt::format("{}[{}]", base, index);
    }
};

/// A class object with its layout and its label.
struct Instance {
    // References into the document, so an Instance may not outlive it. `object` supplies the
    // offset for errors and need not be the object that `members` came from: vectorGrid() and
    // paths() pair an array's object with its owner's members.
    const Object& object;
    const ClassObject& members;
    const ClassLayout& layout;
    Label label;
};

/// An array object and its record.
struct ArrayAt {
    const Object& object;
    const ArrayObject& array;
};

// Walks the document from its root down. member() finds a value by name, the typed getters on top
// of it check what the value holds, and the grid, list and path readers combine those getters into
// fields of the state. A mismatch these checks find goes through fail(), which throws, so no
// half-filled state is returned.
class StateDecoder {
public:
    /// With `owned`, the document `doc` is, large byte arrays are moved out of it, not copied.
    explicit StateDecoder(const nrbf::Document& doc, nrbf::Document* owned = nullptr)
        : doc_(doc), owned_(owned) {}

    // Checks the root's class first, then fills the fields one by one, and last tests the finished
    // state as a whole. When the decoder was given an owned document, call this once: the preview
    // may have been moved out of it.
    GameState state() {
        const Object& root = doc_.at(doc_.root);
        const auto* members = std::get_if<ClassObject>(&root.body);
        // The null test must stay first, since the layout can only be looked up through `members`.
        if (members == nullptr || doc_.layouts.at(members->layout).name != schema::kState) {
            fail(root, "the root object is not a GameState");
        }
        const Instance s{root, *members, doc_.layouts.at(members->layout), {"GameState"}};
        GameState gs;
        gs.md5 = text(s, "md5");
        gs.version = text(s, "version");
        gs.me = text(s, "me");
        gs.rule = text(s, "rule");
        gs.score = primitive<std::int32_t>(s, "score");
        gs.sz = primitive<std::int32_t>(s, "sz");
        gs.hintcnt = primitive<std::int32_t>(s, "hintcnt");
        gs.extrascnt = primitive<std::int32_t>(s, "extrascnt");
        gs.errcnt = primitive<std::int32_t>(s, "errcnt");
        gs.errlim = primitive<std::int32_t>(s, "errlim");
        gs.allow_hints = primitive<bool>(s, "allow_hints");
        gs.isHintable = primitive<bool>(s, "isHintable");
        gs.guessedAll = primitive<bool>(s, "guessedAll");
        gs.hint_word = text(s, "hint_word");
        gs.dir = primitive<std::int32_t>(s, "dir");
        gs.isBack = boolGrid(s, "isBack");
        gs.play_time = primitive<double>(s, "play_time");
        gs.t_lim = primitive<float>(s, "t_lim");
        gs.lst = paths(s, "lst");
        gs.sym = charGrid(s, "sym");
        gs.preview = bytes(s, "preview");
        gs.mcam_vec = vector(member(s, "mcam_vec"), s, {"GameState.mcam_vec"});
        gs.smcam_vec = vector(member(s, "smcam_vec"), s, {"GameState.smcam_vec"});
        gs.fld_vec = vector(member(s, "fld_vec"), s, {"GameState.fld_vec"});
        gs.angles = vectorGrid(s, "angles");
        gs.loaded = primitive<bool>(s, "loaded");
        // The getters check one member at a time; rules that span several fields can only be
        // tested once they are all filled. Such a failure is reported at the root's offset because
        // no single record is to blame.
        if (std::string problem = findStateInconsistency(gs); !problem.empty()) {
            fail(root, problem);
        }
        return gs;
    }

private:
    // Being [[noreturn]] matters to the callers: they dereference a pointer or optional right
    // after the check that calls this on null.
    [[noreturn]] static void fail(const Object& at, const std::string& problem) {
        throw nrbf::FormatError(at.offset, "match state: " + problem);
    }

    const Value& member(const Instance& owner, const char* name) const {
        const auto index = owner.layout.find(name);
        if (!index) {
            fail(owner.object, fmt::format("{} has no member '{}'", owner.label.str(), name));
        }
        // Layout and values are parallel, so the index of the name in the layout is also the index
        // of its value.
        return owner.members.members[*index];
    }

    // The stored type must be exactly T, with no widening: an Int16 where Int32 is expected is an
    // error even though its value would fit. A null or a reference fails the first get_if and gets
    // the same message.
    template <class T> T primitive(const Instance& owner, const char* name) const {
        const auto* value = std::get_if<Primitive>(&member(owner, name));
        const T* typed = value != nullptr ? std::get_if<T>(value) : nullptr;
        if (typed == nullptr) {
            fail(owner.object, fmt::format("{}.{} is not a {}", owner.label.str(), name,
                                           nrbf::nameOf(nrbf::primitiveTypeOf<T>)));
        }
        return *typed;
    }

    // Null and the empty string stay distinct: null gives nullopt, an empty string object gives an
    // empty text. The encoder's text() keeps the same distinction.
    std::optional<std::string> text(const Instance& owner, const char* name) const {
        const Value& value = member(owner, name);
        if (std::holds_alternative<nrbf::Null>(value)) {
            return std::nullopt;
        }
        const auto* s = doc_.get<nrbf::StringObject>(value);
        if (s == nullptr) {
            fail(owner.object, fmt::format("{}.{} is not a string", owner.label.str(), name));
        }
        return s->value;
    }

    /// The class object `value` refers to (inline or by reference), or an error.
    Instance instance(const Value& value, const Instance& owner, Label label) const {
        // A null value holds no ObjectRef, so it falls through to the error. That is how a null
        // camera vector, or a null slot within the used part of the path list, is refused. The
        // error carries the owner's offset, as there may be no object to point at.
        const auto* ref = std::get_if<ObjectRef>(&value);
        const Object* object = ref != nullptr ? &doc_.at(*ref) : nullptr;
        const auto* members = object != nullptr ? std::get_if<ClassObject>(&object->body) : nullptr;
        if (members == nullptr) {
            fail(owner.object, fmt::format("{} is not an object", label.str()));
        }
        return Instance{*object, *members, doc_.layouts.at(members->layout), label};
    }

    // Asks only for x, y and z as Singles and doesn't compare the class name, unlike path().
    glm::vec3 vector(const Value& value, const Instance& owner, Label label) const {
        const Instance v = instance(value, owner, label);
        return {primitive<float>(v, "x"), primitive<float>(v, "y"), primitive<float>(v, "z")};
    }

    /// The array member `name`, or nothing when it is null; checks rank, shape and element type
    /// (`element` empty: any non-primitive element type).
    std::optional<ArrayAt> array(const Instance& owner, const char* name, std::size_t rank,
                                 std::optional<PrimitiveType> element) const {
        const Value& value = member(owner, name);
        if (std::holds_alternative<nrbf::Null>(value)) {
            return std::nullopt;
        }
        const auto* array = doc_.get<ArrayObject>(value);
        if (array == nullptr) {
            fail(owner.object, fmt::format("{}.{} is not an array", owner.label.str(), name));
        }
        const Object& object = doc_.at(std::get<ObjectRef>(value));
        const bool single =
            array->kind == ArrayKind::Single || array->kind == ArrayKind::SingleOffset;
        const bool rectangular =
            array->kind == ArrayKind::Rectangular || array->kind == ArrayKind::RectangularOffset;
        // Rank 1 must be a plain vector and higher ranks rectangular, so a jagged array is
        // refused, and so is a rectangular one with a single dimension. With rank 3, lengths {2,
        // 2} fail on the count before the shape is looked at.
        if (array->lengths.size() != rank || !(rank == 1 ? single : rectangular)) {
            fail(object,
                 fmt::format("{}.{} is not an array of rank {}", owner.label.str(), name, rank));
        }
        // The offset kinds pass the shape test above, but only zero bounds are accepted, because
        // extents() looks at the lengths alone and a shifted origin would be lost silently.
        for (const std::int32_t bound : array->lowerBounds) {
            if (bound != 0) {
                fail(object,
                     fmt::format("{}.{} has a lower bound of {}", owner.label.str(), name, bound));
            }
        }
        const bool primitive = array->element.type == BinaryType::Primitive;
        // Reads as two cases. With an `element`, the array must be primitive and of that very
        // type, so Int32 elements fail when Int16 is wanted. Without one, any primitive array
        // fails.
        if (element ? !primitive || array->element.primitive != *element : primitive) {
            fail(object,
                 fmt::format("{}.{} has elements of the wrong type", owner.label.str(), name));
        }
        return ArrayAt{object, *array};
    }

    // Call only after array() has accepted the element type that belongs to T; a different T would
    // throw std::bad_variant_access instead of a FormatError. Char columns are held as char32_t,
    // and byte arrays may be a ByteView instead of a column, which bytes() tests first.
    template <class T> static const std::vector<T>& column(const ArrayAt& at) {
        return std::get<std::vector<T>>(std::get<PrimitiveColumn>(at.array.elements));
    }

    // `Rank` must be the rank that was passed to array(), which has already proved that `lengths`
    // has that many entries.
    template <std::size_t Rank> static std::array<std::size_t, Rank> extents(const ArrayAt& at) {
        std::array<std::size_t, Rank> out{};
        for (std::size_t d = 0; d < Rank; ++d) {
            out[d] = static_cast<std::size_t>(at.array.lengths[d]);
        }
        return out;
    }

    std::optional<MdArray<bool, 2>> boolGrid(const Instance& owner, const char* name) const {
        const auto at = array(owner, name, 2, PrimitiveType::Boolean);
        if (!at) {
            return std::nullopt;
        }
        return MdArray<bool, 2>(extents<2>(*at), column<bool>(*at));
    }

    std::optional<MdArray<char16_t, 3>> charGrid(const Instance& owner, const char* name) const {
        const auto at = array(owner, name, 3, PrimitiveType::Char);
        if (!at) {
            return std::nullopt;
        }
        // The column holds 32-bit characters while the state holds 16-bit units, so each one is
        // narrowed after a range check: 0x0416 is kept, 0x1F600 is refused rather than cut down to
        // 0xF600.
        const std::vector<char32_t>& chars = column<char32_t>(*at);
        std::vector<char16_t> units;
        units.reserve(chars.size());
        for (const char32_t c : chars) {
            if (c > 0xFFFF) {
                fail(at->object,
                     fmt::format("{}.{} holds U+{:X}, which is not one UTF-16 unit",
                                 owner.label.str(), name, static_cast<std::uint32_t>(c)));
            }
            units.push_back(static_cast<char16_t>(c));
        }
        return MdArray<char16_t, 3>(extents<3>(*at), std::move(units));
    }

    std::optional<MdArray<glm::vec3, 3>> vectorGrid(const Instance& owner, const char* name) const {
        const auto at = array(owner, name, 3, std::nullopt);
        if (!at) {
            return std::nullopt;
        }
        // The grid can arrive in two forms, as one struct column or as a value per element. Both
        // end in the same flat element order, so the extents apply to either.
        if (const auto* structs = std::get_if<nrbf::StructColumn>(&at->array.elements)) {
            return MdArray<glm::vec3, 3>(extents<3>(*at), vectors(*at, *structs));
        }
        const auto& elements = std::get<std::vector<Value>>(at->array.elements);
        std::vector<glm::vec3> vectors;
        vectors.reserve(elements.size());
        // Only the object differs from the owner: an element that is no object is then reported at
        // the array's offset. The members and layout are just carried along.
        const Instance grid{at->object, owner.members, owner.layout, {"GameState.angles"}};
        for (std::size_t i = 0; i < elements.size(); ++i) {
            vectors.push_back(vector(elements[i], grid, {"GameState.angles", i}));
        }
        return MdArray<glm::vec3, 3>(extents<3>(*at), std::move(vectors));
    }

    /// The vectors of a struct column: members x, y and z must be Singles.
    std::vector<glm::vec3> vectors(const ArrayAt& at, const nrbf::StructColumn& structs) const {
        // A struct column keeps one layout for all elements and one vector of values per member,
        // so names and types are checked once for the whole grid, not per die.
        const ClassLayout& layout = doc_.layouts.at(structs.layout);
        const auto member = [&](const char* name) -> const std::vector<float>& {
            const auto index = layout.find(name);
            // A missing name also leaves `values` null, so the test of `index` has to come first
            // to give the right message.
            const auto* values =
                index ? std::get_if<std::vector<float>>(&structs.members.at(*index)) : nullptr;
            if (!index) {
                fail(at.object, fmt::format("GameState.angles[0] has no member '{}'", name));
            }
            if (values == nullptr) {
                fail(at.object, fmt::format("GameState.angles[0].{} is not a Single", name));
            }
            return *values;
        };
        const std::vector<float>& x = member("x");
        const std::vector<float>& y = member("y");
        const std::vector<float>& z = member("z");
        std::vector<glm::vec3> out;
        out.reserve(x.size());
        // Counts by x alone, so it relies on the three columns being equally long.
        for (std::size_t i = 0; i < x.size(); ++i) {
            out.emplace_back(x[i], y[i], z[i]);
        }
        return out;
    }

    std::optional<std::vector<std::uint8_t>> bytes(const Instance& owner, const char* name) const {
        const auto at = array(owner, name, 1, PrimitiveType::Byte);
        if (!at) {
            return std::nullopt;
        }
        if (const auto* view = std::get_if<nrbf::ByteView>(&at->array.elements)) {
            // The view only points at bytes held elsewhere, so they are copied for the state to
            // own them.
            return std::vector<std::uint8_t>(view->begin(), view->end());
        }
        if (owned_ != nullptr) {
            // `doc_` is const, so the same object is reached through `owned_` by its position in
            // the object table. This holds only because both name the same document; with two
            // different ones the index would pick an unrelated object.
            const auto index = static_cast<std::size_t>(&at->object - doc_.objects.data());
            auto& elements = std::get<ArrayObject>(owned_->objects[index].body).elements;
            // Leaves the document's array without its bytes, which is fine for a document that is
            // dropped after decoding.
            return std::move(
                std::get<std::vector<std::uint8_t>>(std::get<PrimitiveColumn>(elements)));
        }
        return column<std::uint8_t>(*at);
    }

    // Null reads as an empty vector here, unlike in bytes() and the grids, so a path with null
    // coordinates is written back with an empty array.
    std::vector<std::int16_t> shorts(const Instance& owner, const char* name) const {
        const auto at = array(owner, name, 1, PrimitiveType::Int16);
        return at ? column<std::int16_t>(*at) : std::vector<std::int16_t>{};
    }

    // The class name is checked before the members, so a foreign object is named as such instead
    // of failing on the first member it lacks.
    Path path(const Instance& p) const {
        if (p.layout.name != schema::kPath) {
            fail(p.object, fmt::format("{} is a {}, not a Path", p.label.str(), p.layout.name));
        }
        Path out;
        out.word = text(p, "word");
        out.x = shorts(p, "x");
        out.y = shorts(p, "y");
        out.face = primitive<std::int16_t>(p, "face");
        out.user = text(p, "user");
        out.isExtra = primitive<bool>(p, "isExtra");
        out.isSeen = primitive<bool>(p, "isSeen");
        out.ptr = primitive<std::int32_t>(p, "ptr");
        return out;
    }

    /// The generic list: the first `_size` slots of `_items`. A null list reads as empty.
    std::vector<Path> paths(const Instance& owner, const char* name) const {
        const Value& value = member(owner, name);
        if (std::holds_alternative<nrbf::Null>(value)) {
            return {};
        }
        const Instance list = instance(value, owner, {"GameState.lst"});
        const std::int32_t size = primitive<std::int32_t>(list, "_size");
        const auto items = array(list, "_items", 1, std::nullopt);
        // Must come before the std::get calls below, which would throw another kind of exception
        // for a struct column.
        if (items && !std::holds_alternative<std::vector<Value>>(items->array.elements)) {
            fail(items->object,
                 fmt::format("{}._items holds structs, not paths", list.label.str()));
        }
        // A null `_items` counts as zero slots, so it is accepted only together with a `_size` of
        // 0.
        const std::size_t slots =
            items ? std::get<std::vector<Value>>(items->array.elements).size() : 0;
        // The sign is tested before the cast, which would turn -1 into a huge number. With 8
        // slots, a `_size` of 5 passes and slots 5 to 7 are never looked at, while a `_size` of 9
        // fails.
        if (size < 0 || static_cast<std::size_t>(size) > slots) {
            fail(list.object,
                 fmt::format("{} has _size {} but {} slots", list.label.str(), size, slots));
        }
        if (static_cast<std::size_t>(size) > limits::kMostPaths) { // before building the paths
            fail(list.object,
                 fmt::format("lst holds {} paths, more than {}", size, limits::kMostPaths));
        }
        std::vector<Path> out;
        out.reserve(static_cast<std::size_t>(size));
        // Makes a bad slot report the offset of the items array instead of the list's.
        const Instance holder{items ? items->object : list.object, list.members, list.layout,
                              list.label};
        // `items` may be empty here, but then `_size` was proved to be 0 and the body, which
        // dereferences it, doesn't run.
        for (std::int32_t i = 0; i < size; ++i) {
            const auto& slot =
                std::get<std::vector<Value>>(items->array.elements)[static_cast<std::size_t>(i)];
            out.push_back(path(instance(slot, holder, {"lst", static_cast<std::size_t>(i)})));
        }
        return out;
    }

    // Held by reference, so the document must live as long as the decoder.
    const nrbf::Document& doc_;
    nrbf::Document* owned_;
};

} // namespace

// The document is const and stays the caller's, so a preview is copied out and the same document
// can be decoded again.
GameState stateFromDocument(const nrbf::Document& doc) {
    return StateDecoder(doc).state();
}

// Tests the length before parsing, so an oversized input costs no parsing work. Both this and the
// decoder's checks throw nrbf::FormatError.
GameState readState(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > limits::kLargestStateStream) {
        throw nrbf::FormatError(
            0, fmt::format("the stream is {} bytes, more than a state can be", bytes.size()));
    }
    nrbf::ReadLimits bounds;
    bounds.memoryPerByte = limits::kMemoryPerStreamByte;
    nrbf::Document doc = nrbf::read(bytes, bounds);
    // The document is local and dropped on return, so it is passed a second time as owned and a
    // large preview can be moved out of it.
    return StateDecoder(doc, &doc).state();
}

} // namespace lexidice
