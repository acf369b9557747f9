// WireValue<T>: the encoding of each argument and synchronised value type, so that calls,
// commands, custom messages and synchronised values are written and read from their C++ types.
//   std::uint8_t                 one byte
//   std::uint32_t, std::int32_t  packed integer (a signed value as its 32-bit pattern)
//   bool, float, std::string, Color, ByteArray, Int16Array, char16_t
#pragma once

#include "message_reader.h"
#include "message_writer.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace netlayer {

template <typename T> struct WireValue;

template <> struct WireValue<std::uint8_t> {
    static void write(MessageWriter& w, std::uint8_t v) { w.writeByte(v); }
    static std::uint8_t read(MessageReader& r) { return r.readByte(); }
};
template <> struct WireValue<std::uint32_t> {
    static void write(MessageWriter& w, std::uint32_t v) { w.writePacked(v); }
    static std::uint32_t read(MessageReader& r) { return r.readPacked(); }
};
template <> struct WireValue<std::int32_t> {
    static void write(MessageWriter& w, std::int32_t v) { w.writePackedSigned(v); }
    static std::int32_t read(MessageReader& r) { return r.readPackedSigned(); }
};
template <> struct WireValue<bool> {
    static void write(MessageWriter& w, bool v) { w.writeBool(v); }
    static bool read(MessageReader& r) { return r.readBool(); }
};
template <> struct WireValue<float> {
    static void write(MessageWriter& w, float v) { w.writeFloat(v); }
    static float read(MessageReader& r) { return r.readFloat(); }
};
template <> struct WireValue<std::string> {
    static void write(MessageWriter& w, const std::string& v) { w.writeString(v); }
    static std::string read(MessageReader& r) { return r.readString(); }
};
template <> struct WireValue<Color> {
    static void write(MessageWriter& w, const Color& v) { w.writeColor(v); }
    static Color read(MessageReader& r) { return r.readColor(); }
};
template <> struct WireValue<ByteArray> {
    static void write(MessageWriter& w, const ByteArray& v) { w.writeByteArray(v); }
    static ByteArray read(MessageReader& r) { return r.readByteArray(); }
};
template <> struct WireValue<Int16Array> {
    static void write(MessageWriter& w, const Int16Array& v) { w.writeInt16Array(v); }
    static Int16Array read(MessageReader& r) { return r.readInt16Array(); }
};
template <> struct WireValue<char16_t> {
    static void write(MessageWriter& w, char16_t v) { w.writeChar(v); }
    static char16_t read(MessageReader& r) { return r.readChar(); }
};

template <typename... Args> void writeValues(MessageWriter& w, const Args&... args) {
    (WireValue<Args>::write(w, args), ...);
}

/// Reads one value of each type in order (braced initialisation keeps the order). The caller
/// uses the result only when the reader finishes ok.
template <typename... Args> std::tuple<Args...> readValues(MessageReader& r) {
    return std::tuple<Args...>{WireValue<Args>::read(r)...};
}

} // namespace netlayer
