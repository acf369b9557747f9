// nrbf/document — the in-memory object graph that the writer takes and the reader returns.
//
// A `Document` holds its objects in one vector and every reference is an index into it
// (`ObjectRef`), so a graph with cycles needs no ownership tricks and can be walked without
// following pointers. Class layouts (name, library, member names and types) and library names
// are held once and referred to by index, as the stream does with its class and library records.
//
// Invariants the writer checks and the reader guarantees:
//  - a class object has one value per member of its layout; a Primitive member holds a
//    `Primitive` of the declared type, any other member a `Null` or an `ObjectRef`, or a
//    `Primitive` where the declared type is Object, SystemClass or Class (a boxed value);
//  - an array's element count is the product of its lengths; it holds a `PrimitiveColumn` of the
//    element type (or, for Byte elements the writer is given, a `ByteView`) when the element type
//    is Primitive, and `std::vector<Value>` or a `StructColumn` otherwise.
#pragma once

#include "nrbf/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nrbf {

/// Deepest nesting of inline records (a struct inside a struct inside …) that the writer writes
/// and, by default, the reader reads.
inline constexpr std::size_t kMaxNesting = 64;

/// Index of an object in `Document::objects`.
struct ObjectRef {
    std::uint32_t index = 0;
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

/// Index into `Document::libraries` / `Document::layouts`.
using LibraryRef = std::uint32_t;
using LayoutRef = std::uint32_t;

struct Null {
    friend bool operator==(const Null&, const Null&) = default;
};

/// A member value or an array element.
using Value = std::variant<Null, Primitive, ObjectRef>;

/// Declared type of a member or of array elements, with its additional information.
struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; ///< Primitive and PrimitiveArray only
    std::string className;                          ///< SystemClass and Class only
    LibraryRef library = 0;                         ///< Class only

    static MemberType of(PrimitiveType t) { return {BinaryType::Primitive, t, {}, 0}; }
    static MemberType string() { return {BinaryType::String, {}, {}, 0}; }
    static MemberType object() { return {BinaryType::Object, {}, {}, 0}; }
    static MemberType systemClass(std::string name) {
        return {BinaryType::SystemClass, {}, std::move(name), 0};
    }
    static MemberType classType(std::string name, LibraryRef lib) {
        return {BinaryType::Class, {}, std::move(name), lib};
    }
    static MemberType objectArray() { return {BinaryType::ObjectArray, {}, {}, 0}; }
    static MemberType stringArray() { return {BinaryType::StringArray, {}, {}, 0}; }
    static MemberType arrayOf(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, 0}; }

    friend bool operator==(const MemberType&, const MemberType&) = default;
};

/// A class as its first record describes it. `library` is empty for a class of the system
/// library (written as SystemClassWithMembersAndTypes).
struct ClassLayout {
    std::string name;
    std::optional<LibraryRef> library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    /// Index of the member called `name`, or empty.
    std::optional<std::size_t> find(std::string_view member) const;
};

struct StringObject {
    std::string value; ///< UTF-8
};

/// An instance of a class. A value-type instance (a struct) has no identity of its own: the
/// writer writes it inline, with a negative id, wherever it is referred to.
struct ClassObject {
    LayoutRef layout = 0;
    std::vector<Value> members;
    bool valueType = false;
};

/// Elements that are value-type objects (structs) of one layout whose members are all
/// Primitive, kept member by member: `members[m]` holds member m of every element, in element
/// order. The reader gives this form to an array whose elements are all inline records of such a
/// struct; the writer writes each element inline, as it writes a value-type ClassObject.
struct StructColumn {
    LayoutRef layout = 0;
    std::vector<PrimitiveColumn> members; ///< one per member of the layout, all of one length
};

/// Byte elements that the document does not own: the writer copies them straight from where
/// they live, which must outlive every use of the document. The reader never gives this form.
using ByteView = std::span<const std::uint8_t>;

using Elements = std::variant<std::vector<Value>, PrimitiveColumn, StructColumn, ByteView>;

/// Any array: single-dimensional, jagged or rectangular, with or without lower bounds.
/// Rectangular elements are in row-major order (the last index changes fastest).
struct ArrayObject {
    ArrayKind kind = ArrayKind::Single;
    std::vector<std::int32_t> lengths;     ///< one per dimension (the rank)
    std::vector<std::int32_t> lowerBounds; ///< one per dimension for the *Offset kinds, else none
    MemberType element;
    Elements elements;
};

struct Object {
    std::variant<StringObject, ClassObject, ArrayObject> body;
    std::int32_t streamId = 0; ///< id the reader found; ignored by the writer
    std::size_t offset = 0;    ///< byte offset of the reader's record; ignored by the writer
};

/// An object graph with a root. Plain data: build it with the helpers or by hand.
struct Document {
    std::vector<std::string> libraries;
    std::vector<ClassLayout> layouts;
    std::vector<Object> objects;
    ObjectRef root;

    LibraryRef addLibrary(std::string name);
    LayoutRef addLayout(ClassLayout layout);
    ObjectRef add(StringObject object);
    ObjectRef add(ClassObject object);
    ObjectRef add(ArrayObject object);

    /// The object `ref` names; throws std::out_of_range for a bad index.
    const Object& at(ObjectRef ref) const;

    /// The object of kind T that `value` refers to, or nullptr when `value` is not a reference
    /// to an object of that kind.
    template <class T> const T* get(const Value& value) const {
        const auto* ref = std::get_if<ObjectRef>(&value);
        if (ref == nullptr || ref->index >= objects.size()) {
            return nullptr;
        }
        return std::get_if<T>(&objects[ref->index].body);
    }
};

/// Number of elements an array holds.
std::size_t elementCount(const ArrayObject& array);

} // namespace nrbf
