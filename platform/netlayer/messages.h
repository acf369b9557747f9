// The message decoder: splits a received packet into its messages and reads the fixed fields of
// each message kind through the bounded reader. Arguments of calls and commands and objects'
// state stay as bytes here; they are read where their types are known (net_object.h).
#pragma once

#include "message_reader.h"
#include "wire.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace netlayer {

/// A player controller id is at most this (a small per-connection index).
inline constexpr std::uint32_t kMaxControllerId = 31;

struct RawMessage {
    std::int16_t type = 0;
    std::span<const std::uint8_t> body;
};

struct SplitPacket {
    std::vector<RawMessage> messages;
    /// Why the packet's remainder could not be framed; empty when every byte was framed.
    std::string failure;
};

/// The messages of one packet, in order. A packet holds at least one message; a header whose
/// size runs past the packet ends the split with a failure (the messages before it stand).
SplitPacket splitPacket(std::span<const std::uint8_t> packet);

struct RemoteCall {
    bool command = false; ///< type 5; else a call (type 2)
    std::uint32_t callId = 0;
    std::uint32_t objectId = 0;
    std::span<const std::uint8_t> args;
};
struct ObjectSpawn {
    std::uint32_t netId = 0;
    std::uint32_t kind = 0;
    /// The receiver's controller id when the object is the receiver's own player; else -1.
    std::int32_t controllerId = -1;
    std::span<const std::uint8_t> state;
};
struct ObjectDestroy {
    std::uint32_t netId = 0;
};
struct StateUpdate {
    std::uint32_t netId = 0;
    std::span<const std::uint8_t> state;
};
struct AddPlayer {
    std::uint32_t controllerId = 0;
};
struct RemovePlayer {
    std::uint32_t controllerId = 0;
};
struct ReadyRequest {
    std::uint32_t netId = 0;
    bool ready = false;
};
struct ReadyChanged {
    std::uint32_t netId = 0;
    bool ready = false;
};
struct ScreenChange {
    std::string screen;
};
struct ScreenReady {
    std::string screen;
};
struct AddPlayerRefused {
    std::uint32_t reason = 0;
};
struct CustomMessage {
    std::int16_t type = 0;
    std::span<const std::uint8_t> body;
};
struct UnknownMessage {
    std::int16_t type = 0;
};
struct MalformedMessage {
    std::int16_t type = 0;
    std::string why;
};

using Message = std::variant<RemoteCall, ObjectSpawn, ObjectDestroy, StateUpdate, AddPlayer,
                             RemovePlayer, ReadyRequest, ReadyChanged, ScreenChange, ScreenReady,
                             AddPlayerRefused, CustomMessage, UnknownMessage, MalformedMessage>;

/// Reads one framed message's fixed fields.
Message decodeMessage(const RawMessage& raw);

/// Why AddPlayerRefused was sent.
enum class RefusalReason : std::uint32_t { LobbyFull = 1, TooManyForConnection = 2, Refused = 3 };

} // namespace netlayer
