// nrbf/format_error — the two ways a stream can fail: bytes that are not a valid stream
// (FormatError, from the reader) and a graph that cannot be written (WriteError, from the writer).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace nrbf {

/// A stream that cannot be read. what() names the problem and the byte offset where it was found.
class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, const std::string& problem);

    /// Byte offset in the input where the problem was found.
    std::size_t offset() const { return offset_; }

    /// The problem without the offset.
    const std::string& problem() const { return problem_; }

private:
    std::size_t offset_;
    std::string problem_;
};

/// A document that cannot be written: a dangling index, a value of the wrong type, a string that
/// is not UTF-8, an array whose element count does not match its lengths, nesting too deep.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const std::string& problem);

    /// The problem without the "nrbf: " prefix.
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
};

} // namespace nrbf
