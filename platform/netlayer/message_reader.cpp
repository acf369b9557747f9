/*
 * Decodes received bytes with one cursor and one lasting failure. The basic reads ask need whether
 * enough bytes remain before they move the cursor, and the larger ones are built on them. fail
 * keeps the first reason and moves the cursor to the end, so later reads yield defaults. Fields
 * must be read in the order they were written; finish then turns leftover bytes into a failure.
 */
#include "message_reader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <utf8proc.h>

namespace netlayer {

// Steps one code point at a time; utf8proc returns a negative length for a malformed sequence.
// Empty text is valid.
bool isValidUtf8(std::span<const std::uint8_t> text) {
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0 || cp < 0) {
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The reason must not be empty, since ok() judges by the text alone.
void MessageReader::fail(std::string why) {
    if (failure_.empty()) {
        failure_ = std::move(why);
    }
    pos_ = bytes_.size();
}

bool MessageReader::need(std::size_t n, const char* what) {
    if (!ok()) {
        return false;
    }
    // Compared with what remains rather than added to the position, so a huge count cannot wrap
    // around.
    if (n > remaining()) {
        fail(fmt::format("{} needs {} bytes, {} left", what, n, remaining()));
        return false;
    }
    return true;
}

bool MessageReader::finish() {
    if (ok() && !atEnd()) {
        fail(fmt::format("{} bytes after the last field", remaining()));
    }
    return ok();
}

std::uint8_t MessageReader::readByte() {
    if (!need(1, "a byte")) {
        return 0;
    }
    return bytes_[pos_++];
}

std::uint16_t MessageReader::readU16() {
    if (!need(2, "a 16-bit value")) {
        return 0;
    }
    const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: AC 02 gives 0x2C + (2
// << 7) = 300.
std::uint32_t MessageReader::readPacked() {
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (!need(1, "a packed integer")) {
            return 0;
        }
        const std::uint8_t b = bytes_[pos_++];
        // Four bytes carry 28 bits, so only 4 bits are left for the fifth; the test also refuses a
        // continuation bit there.
        if (i == 4 && b > 0x0F) {
            fail("a packed integer past 32 bits");
            return 0;
        }
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            // A final zero byte adds nothing: 80 00 would be a second spelling of 0.
            if (i > 0 && b == 0) {
                fail("a packed integer not in its shortest form");
                return 0;
            }
            return value;
        }
    }
    fail("a packed integer longer than 5 bytes");
    return 0;
}

bool MessageReader::readBool() {
    const std::uint8_t b = readByte();
    if (b > 1) {
        fail(fmt::format("a boolean byte {}", b));
        return false;
    }
    return b == 1;
}

float MessageReader::readFloat() {
    if (!need(4, "a float")) {
        return 0.0f;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes_[pos_]) |
                               (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
                               (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
                               (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
    pos_ += 4;
    const float f = std::bit_cast<float>(bits);
    if (!std::isfinite(f)) {
        fail("a float that is not finite");
        return 0.0f;
    }
    return f;
}

std::string MessageReader::readString(std::size_t maxBytes) {
    const std::uint32_t n = readPacked();
    if (!ok()) {
        return {};
    }
    // The limit is checked before the remaining bytes, and the text before it is copied.
    if (n > maxBytes) {
        fail(fmt::format("a string of {} bytes (at most {})", n, maxBytes));
        return {};
    }
    if (!need(n, "a string")) {
        return {};
    }
    const auto text = bytes_.subspan(pos_, n);
    if (!isValidUtf8(text)) {
        fail("a string that is not UTF-8");
        return {};
    }
    pos_ += n;
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

Color MessageReader::readColor() {
    Color c;
    c.r = readFloat();
    c.g = readFloat();
    c.b = readFloat();
    c.a = readFloat();
    // A colour cut short is dropped whole, not returned half read.
    return ok() ? c : Color{};
}

ByteArray MessageReader::readByteArray() {
    const std::uint16_t n = readU16();
    // If the count itself could not be read, n is 0 but need still returns false because the
    // reader has failed.
    if (!need(n, "a byte array")) {
        return {};
    }
    ByteArray out;
    out.bytes.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
}

Int16Array MessageReader::readInt16Array(std::size_t maxCount) {
    const std::uint16_t n = readU16();
    if (!ok()) {
        return {};
    }
    if (n > maxCount) {
        fail(fmt::format("a 16-bit array of {} elements (at most {})", n, maxCount));
        return {};
    }
    // Each element takes at least one byte.
    if (!need(n, "a 16-bit array")) {
        return {};
    }
    Int16Array out;
    out.values.reserve(n);
    for (std::uint16_t i = 0; i < n && ok(); ++i) {
        // Elements come as 32-bit patterns: FF FF FF FF 0F is -1 and passes, while 65535 stays
        // positive and is refused.
        const auto wide = static_cast<std::int32_t>(readPacked());
        if (wide < INT16_MIN || wide > INT16_MAX) {
            fail(fmt::format("a 16-bit array element {}", wide));
            break;
        }
        out.values.push_back(static_cast<std::int16_t>(wide));
    }
    return ok() ? out : Int16Array{};
}

char16_t MessageReader::readChar() {
    const std::uint32_t code = readPacked();
    if (code > 0xFFFF) {
        fail(fmt::format("a character code {}", code));
        return u'\0';
    }
    return static_cast<char16_t>(code);
}

// Returns a view, not a copy, so it is valid only as long as the received buffer. After a failure
// it is empty.
std::span<const std::uint8_t> MessageReader::readRest() {
    const auto rest = bytes_.subspan(pos_);
    pos_ = bytes_.size();
    return rest;
}

} // namespace netlayer
