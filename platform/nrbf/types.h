// nrbf/types — the type codes of the binary object stream and the C++ types that carry its
// primitive values.
//
// A primitive value is a `Primitive` (one alternative per primitive type code); a run of
// primitive array elements is a `PrimitiveColumn` (one std::vector per alternative, in the same
// order), so that a byte or Int16 array costs no more than its elements. Depends on std only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace nrbf {

using Bytes = std::vector<std::uint8_t>;

/// First byte of every record.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// Declared type of a class member or of array elements.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Primitive type codes that may type a member or an array element (17 Null and 18 String
/// never do, and 4 is unused).
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// Shape of a BinaryArray. The *Offset kinds carry a lower bound per dimension.
enum class ArrayKind : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// A Decimal travels as its text ("12.5"); it is kept as that text.
struct Decimal {
    std::string text;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

/// A TimeSpan in 100-nanosecond ticks.
struct TimeSpan {
    std::int64_t ticks = 0;
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

/// A DateTime as written: ticks in the low 62 bits, the kind in the top two.
struct DateTime {
    std::uint64_t value = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

/// One primitive value. The alternatives follow the type codes 1, 2, 3, 5, …, 16 in order;
/// Char holds one Unicode scalar value.
using Primitive = std::variant<bool, std::uint8_t, char32_t, Decimal, double, std::int16_t,
                               std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                               std::uint16_t, std::uint32_t, std::uint64_t>;

namespace detail {
template <class V> struct ColumnsOf;
template <class... Ts> struct ColumnsOf<std::variant<Ts...>> {
    using type = std::variant<std::vector<Ts>...>;
};
template <class T, class V> struct IndexOf;
template <class T, class... Ts> struct IndexOf<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool hits[] = {std::is_same_v<T, Ts>...};
        for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
            if (hits[i]) {
                return i;
            }
        }
        return sizeof...(Ts);
    }();
};
} // namespace detail

/// The elements of a primitive array: the vector whose element type is the array's.
using PrimitiveColumn = detail::ColumnsOf<Primitive>::type;

/// The type code of alternative `index` of `Primitive` (and of `PrimitiveColumn`).
constexpr PrimitiveType primitiveTypeAt(std::size_t index) {
    return static_cast<PrimitiveType>(index < 3 ? index + 1 : index + 2);
}

/// The alternative index of a type code.
constexpr std::size_t primitiveIndex(PrimitiveType type) {
    const auto code = static_cast<std::size_t>(type);
    return code < 4 ? code - 1 : code - 2;
}

/// True for the codes listed in `PrimitiveType`.
constexpr bool isPrimitiveCode(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

/// The type code of the C++ type T, one of `Primitive`'s alternatives.
template <class T>
inline constexpr PrimitiveType
    primitiveTypeOf = primitiveTypeAt(detail::IndexOf<T, Primitive>::value);

inline PrimitiveType typeOf(const Primitive& value) {
    return primitiveTypeAt(value.index());
}
inline PrimitiveType typeOf(const PrimitiveColumn& column) {
    return primitiveTypeAt(column.index());
}

/// An empty column for elements of `type`.
PrimitiveColumn makeColumn(PrimitiveType type);

/// Number of elements in a column.
std::size_t columnSize(const PrimitiveColumn& column);

/// Bytes one value of `type` takes in the stream; for Char and Decimal the least it can take.
std::size_t minEncodedSize(PrimitiveType type);

/// "Int32", "Boolean", …; for messages.
const char* nameOf(PrimitiveType type);
const char* nameOf(BinaryType type);

} // namespace nrbf
