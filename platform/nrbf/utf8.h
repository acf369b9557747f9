// nrbf/utf8 — the UTF-8 checks the stream needs: strings are UTF-8, and a Char is one UTF-8
// encoded scalar value of 1 to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nrbf {

/// Decodes one scalar value from the front of `in` into `out`. Returns the bytes it takes (1 to 4),
/// or 0 when the front of `in` is not a complete, shortest-form encoding of a scalar value
/// (a surrogate or a value past U+10FFFF is not one).
std::size_t decodeUtf8(std::span<const std::uint8_t> in, char32_t& out);

/// Appends the UTF-8 form of `c`. Returns false, appending nothing, for a surrogate or a value past
/// U+10FFFF.
bool appendUtf8(std::string& out, char32_t c);

/// True when `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

} // namespace nrbf
