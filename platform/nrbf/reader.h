// nrbf/reader — reads a binary object stream into a Document.
//
// Built for hostile input: every count, length and rank is checked against the bytes that remain
// before anything is allocated for it; runs of nulls may expand an array only within a budget
// proportional to the input; everything the document holds is charged to a memory budget
// proportional to the input before it is allocated, so a small input can never claim a large
// allocation whatever its counts say; inline records nest at most `maxDepth` deep; references
// are resolved by id after the last record, never followed, so cycles are harmless. Any problem
// is one FormatError naming it and its byte offset.
#pragma once

#include "nrbf/document.h"
#include "nrbf/format_error.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace nrbf {

/// Memory any input may use, however small.
inline constexpr std::size_t kBaseMemory = 1u << 20;

struct ReadLimits {
    /// Deepest nesting of inline records.
    std::size_t maxDepth = kMaxNesting;
    /// Null runs (ObjectNullMultiple, ObjectNullMultiple256) may add at most
    /// 1024 + nullsPerByte × input size null elements to the document in all.
    std::size_t nullsPerByte = 64;
    /// The document's objects, member lists, arrays and strings may take at most
    /// kBaseMemory + memoryPerByte × input size bytes of memory in all. A record or value takes
    /// at most about 48 bytes of memory per byte of the stream (a Boolean member, a single null
    /// in an object array), so only null runs reach the default of 64.
    std::size_t memoryPerByte = 64;
};

/// Reads one whole stream: header, records, MessageEnd, and nothing after it.
/// Throws FormatError.
Document read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

} // namespace nrbf
