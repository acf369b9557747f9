// The wire's fixed facts: message types, the bounds every reader enforces, and the value types
// that have an encoding of their own. docs/wire.md is the reference for the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace netlayer {

/// Bytes of the header in front of every message: body size (16 bits) and type (signed 16 bits).
inline constexpr std::size_t kHeaderSize = 4;
/// The body size field is 16 bits.
inline constexpr std::size_t kMaxBodySize = 65535;
/// A string's bytes unless a message's table allows more.
inline constexpr std::size_t kMaxStringBytes = 256;
/// A byte array carries its length in 16 bits.
inline constexpr std::size_t kMaxByteArray = 65535;
/// Arrays of coordinates (16-bit arrays): a traced word has at most one per letter.
inline constexpr std::size_t kMaxInt16Array = 64;

/// Message types. 2 and 5 are the remote-call types; the others are this layer's own choice.
enum class MessageType : std::int16_t {
    ObjectDestroy = 1,
    Call = 2,
    ObjectSpawn = 3,
    Command = 5,
    StateUpdate = 8,
    ScreenReady = 35,
    AddPlayer = 37,
    RemovePlayer = 38,
    ScreenChange = 39,
    ReadyRequest = 43,
    ReadyChanged = 44,
    AddPlayerRefused = 45,
};
/// Types from here on are the game's own custom messages (MsgKicked = 48).
inline constexpr std::int16_t kFirstCustomMessage = 48;

/// Four floats r, g, b, a.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

/// A byte array: its 16-bit length, then the bytes.
struct ByteArray {
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const ByteArray&, const ByteArray&) = default;
};

/// A 16-bit array: its count in 16 bits, then each element as a packed integer of its value
/// widened (sign-extended) to 32 bits.
struct Int16Array {
    std::vector<std::int16_t> values;
    friend bool operator==(const Int16Array&, const Int16Array&) = default;
};

} // namespace netlayer
