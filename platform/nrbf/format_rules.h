// nrbf/format_rules — rules of the format that the reader and the writer share: which records
// may stand where a value of a declared type is expected, and the shapes of arrays. The reader
// accepts what they allow and the writer refuses the rest, so that everything the writer
// writes, the reader reads. Internal to platform_nrbf.
#pragma once

#include "nrbf/types.h"

#include <cstdint>
#include <type_traits>

namespace nrbf::detail {

/// A string (BinaryObjectString) may stand for a String, an Object or a class-typed value.
constexpr bool takesString(BinaryType declared) {
    return declared == BinaryType::String || declared == BinaryType::Object ||
           declared == BinaryType::SystemClass || declared == BinaryType::Class;
}

/// An inline class record, or a boxed primitive (MemberPrimitiveTyped), may stand for an Object
/// or a class-typed value.
constexpr bool takesInlineClass(BinaryType declared) {
    return declared == BinaryType::Object || declared == BinaryType::SystemClass ||
           declared == BinaryType::Class;
}

/// Everything but a Primitive may be null or a reference.
constexpr bool takesReference(BinaryType declared) {
    return declared != BinaryType::Primitive;
}

/// Largest rank of an array (the platform's own limit).
inline constexpr std::int32_t kMaxRank = 32;

/// Single and jagged arrays have one dimension.
constexpr bool hasRankOne(ArrayKind kind) {
    return kind == ArrayKind::Single || kind == ArrayKind::SingleOffset ||
           kind == ArrayKind::Jagged || kind == ArrayKind::JaggedOffset;
}

/// The *Offset kinds carry a lower bound per dimension.
constexpr bool hasLowerBounds(ArrayKind kind) {
    return kind == ArrayKind::SingleOffset || kind == ArrayKind::JaggedOffset ||
           kind == ArrayKind::RectangularOffset;
}

/// The unsigned integer of N bytes, for little-endian reads and writes.
template <std::size_t N>
using UnsignedBits = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

} // namespace nrbf::detail
