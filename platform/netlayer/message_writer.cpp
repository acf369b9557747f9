/*
 * Builds a message by appending to one buffer. The constructor that takes a type first puts down a
 * zero size and that type, the write methods append fields, and finish goes back to fill in the
 * size. An array too long for its count is not reported at once: it sets a flag that makes finish
 * return false.
 */
#include "message_writer.h"

#include <bit>

namespace netlayer {

MessageWriter::MessageWriter(std::int16_t type) : framed_(true) {
    writeU16(0);
    writeI16(type);
}

void MessageWriter::writeU16(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low seven bits first, top bit set while more follow: 300 becomes AC 02, and 0 is still one byte.
void MessageWriter::writePacked(std::uint32_t v) {
    while (v >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

void MessageWriter::writeFloat(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void MessageWriter::writeString(std::string_view text) {
    writePacked(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void MessageWriter::writeColor(const Color& c) {
    writeFloat(c.r);
    writeFloat(c.g);
    writeFloat(c.b);
    writeFloat(c.a);
}

void MessageWriter::writeByteArray(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxByteArray) {
        overfull_ = true;
        writeU16(0);
        return;
    }
    writeU16(static_cast<std::uint16_t>(bytes.size()));
    writeRaw(bytes);
}

void MessageWriter::writeInt16Array(std::span<const std::int16_t> values) {
    if (values.size() > 0xFFFF) {
        overfull_ = true;
        writeU16(0);
        return;
    }
    writeU16(static_cast<std::uint16_t>(values.size()));
    for (std::int16_t v : values) {
        writePackedSigned(v);
    }
}

void MessageWriter::writeRaw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

bool MessageWriter::finish() {
    // The framed test comes first because without a header the subtraction could wrap below zero.
    if (!framed_ || overfull_ || bytes_.size() - kHeaderSize > kMaxBodySize) {
        overfull_ = true;
        return false;
    }
    // The size leaves out the header and goes low byte first: a 300-byte body gives 2C 01.
    const auto size = static_cast<std::uint16_t>(bytes_.size() - kHeaderSize);
    bytes_[0] = static_cast<std::uint8_t>(size & 0xFF);
    bytes_[1] = static_cast<std::uint8_t>(size >> 8);
    return true;
}

} // namespace netlayer
