// Hand-written streams for tests: hex digits as they appear in a format description, plus
// length-prefixed strings and little-endian numbers, appended in order.
#pragma once

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace streamtest {

// Collects the bytes in one growing vector. The methods that add something append it at the end
// and return the object itself, so a test chains them in stream order and finishes with bytes().
// The numeric ones turn their value into an unsigned integer and share le().
class StreamBytes {
public:
    /// Pairs of hex digits; spaces are ignored.
    StreamBytes& hex(std::string_view digits) {
        // The first digit of a pair, or -1 when none is waiting. It starts afresh in each call, so
        // a byte cannot be split over two calls.
        int high = -1;
        for (const char c : digits) {
            if (c == ' ' || c == '\n') {
                continue;
            }
            const int nibble = c >= '0' && c <= '9'   ? c - '0'
                               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (nibble < 0) {
                throw std::invalid_argument("not a hex digit");
            }
            if (high < 0) {
                high = nibble;
            } else {
                bytes_.push_back(static_cast<std::uint8_t>(high << 4 | nibble));
                high = -1;
            }
        }
        if (high >= 0) {
            throw std::invalid_argument("odd number of hex digits");
        }
        return *this;
    }

    /// A LengthPrefixedString (7-bit variable-length byte count, then the bytes).
    StreamBytes& lps(std::string_view text) {
        auto n = static_cast<std::uint32_t>(text.size());
        // The low seven bits go first, with 0x80 set while more follow: 300 becomes AC 02. An
        // empty text still writes one 00 byte.
        do {
            const auto low = static_cast<std::uint8_t>(n & 0x7F);
            n >>= 7;
            bytes_.push_back(n != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
        } while (n != 0);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }

    StreamBytes& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    StreamBytes& i16(std::int16_t v) { return le(static_cast<std::uint16_t>(v), 2); }
    StreamBytes& f32(float v) { return le(std::bit_cast<std::uint32_t>(v), 4); }
    StreamBytes& f64(double v) { return le(std::bit_cast<std::uint64_t>(v), 8); }
    StreamBytes& raw(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }

    // The reference lasts only as long as this object.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    // Writes the low n bytes of v, lowest first; n may be at most 8, the width of v.
    StreamBytes& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }

    std::vector<std::uint8_t> bytes_;
};

} // namespace streamtest
