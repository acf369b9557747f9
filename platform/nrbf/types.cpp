/*
 * Turns the type codes of types.h into empty typed columns, element counts, least encoded sizes
 * and display names. Making a column leads from a runtime code to a compile-time variant
 * alternative through an index sequence, so the order of alternatives in Primitive and the mapping
 * in primitiveIndex must agree. The functions that take a code keep no state and answer a code
 * outside the enumerators with a fallback instead of failing.
 */
#include "nrbf/types.h"

#include <utility>

namespace nrbf {
namespace {

template <std::size_t... I> PrimitiveColumn columnAt(std::size_t index, std::index_sequence<I...>) {
    PrimitiveColumn column;
    (void)((index == I && (column.emplace<I>(), true)) || ...);
    return column;
}

} // namespace

PrimitiveColumn makeColumn(PrimitiveType type) {
    return columnAt(primitiveIndex(type),
                    std::make_index_sequence<std::variant_size_v<PrimitiveColumn>>{});
}

std::size_t columnSize(const PrimitiveColumn& column) {
    return std::visit([](const auto& values) { return values.size(); }, column);
}

std::size_t minEncodedSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    // Codes outside the enumerators land here too, so the result is never 0.
    default: // Boolean, Byte, SByte; Char and Decimal take at least one byte
        return 1;
    }
}

const char* nameOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    // Reached only when a cast has produced a code outside the enumerators.
    return "unknown primitive type";
}

const char* nameOf(BinaryType type) {
    switch (type) {
    case BinaryType::Primitive:
        return "Primitive";
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "SystemClass";
    case BinaryType::Class:
        return "Class";
    case BinaryType::ObjectArray:
        return "ObjectArray";
    case BinaryType::StringArray:
        return "StringArray";
    case BinaryType::PrimitiveArray:
        return "PrimitiveArray";
    }
    return "unknown binary type";
}

} // namespace nrbf
