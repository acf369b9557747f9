// MessageWriter: the encodings of docs/wire.md, appended to a byte buffer. A message is begun with
// its type and finished once its body is written, which fills in the body size.
#pragma once

#include "wire.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace netlayer {

class MessageWriter {
public:
    MessageWriter() = default;
    /// Starts a message of `type`: the size (0 until finish) and the type.
    explicit MessageWriter(std::int16_t type);
    explicit MessageWriter(MessageType type) : MessageWriter(static_cast<std::int16_t>(type)) {}

    void writeByte(std::uint8_t v) { bytes_.push_back(v); }
    void writeU16(std::uint16_t v);
    void writeI16(std::int16_t v) { writeU16(static_cast<std::uint16_t>(v)); }
    void writePacked(std::uint32_t v);
    void writePackedSigned(std::int32_t v) { writePacked(static_cast<std::uint32_t>(v)); }
    void writeBool(bool v) { writeByte(v ? 1 : 0); }
    void writeFloat(float v);
    void writeString(std::string_view text);
    void writeColor(const Color& c);
    /// At most 65 535 bytes are written; a longer array marks the writer overfull.
    void writeByteArray(std::span<const std::uint8_t> bytes);
    void writeByteArray(const ByteArray& a) { writeByteArray(a.bytes); }
    void writeInt16Array(std::span<const std::int16_t> values);
    void writeInt16Array(const Int16Array& a) { writeInt16Array(a.values); }
    void writeChar(char16_t c) { writePacked(c); }
    void writeRaw(std::span<const std::uint8_t> bytes);

    /// Fills in the body size of a message begun with a type. False (the size left 0) when the
    /// body is longer than 65 535 bytes or a value did not fit its field: such a message must
    /// not be sent.
    bool finish();
    bool overfull() const { return overfull_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    bool framed_ = false;
    bool overfull_ = false;
};

} // namespace netlayer
