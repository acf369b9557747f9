// MessageReader: the one bounded reader of received bytes. Every length or count is checked
// against the bytes that remain before anything is allocated; the first bad read marks the
// reader failed, keeps its reason, and every later read gives a default value, so a decoder
// reads all its fields and looks at ok() once.
#pragma once

#include "wire.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace netlayer {

class MessageReader {
public:
    explicit MessageReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t readByte();
    std::uint16_t readU16();
    std::int16_t readI16() { return static_cast<std::int16_t>(readU16()); }
    /// A packed (LEB128) unsigned 32-bit integer: at most 5 bytes, shortest form.
    std::uint32_t readPacked();
    /// A signed value sent as its 32-bit pattern.
    std::int32_t readPackedSigned() { return static_cast<std::int32_t>(readPacked()); }
    /// One byte, 0 or 1.
    bool readBool();
    /// Little-endian IEEE 754 single; NaN and infinities are refused.
    float readFloat();
    /// A packed byte count, then that many bytes of valid UTF-8; at most `maxBytes`.
    std::string readString(std::size_t maxBytes = kMaxStringBytes);
    Color readColor();
    ByteArray readByteArray();
    Int16Array readInt16Array(std::size_t maxCount = kMaxInt16Array);
    /// A character: a packed integer of its 16-bit code.
    char16_t readChar();
    /// The rest of the bytes, unread.
    std::span<const std::uint8_t> readRest();

    bool ok() const { return failure_.empty(); }
    /// Why the first bad read failed; empty while ok.
    const std::string& failure() const { return failure_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    /// Marks the reader failed (a decoder's own check); the first reason is kept.
    void fail(std::string why);
    /// ok() and every byte consumed; a failure names trailing bytes.
    bool finish();

private:
    bool need(std::size_t n, const char* what);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string failure_;
};

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::span<const std::uint8_t> text);

} // namespace netlayer
