// The commands and calls the game sends, with their argument types, for the message fuzz target
// and its seeds: a received call's arguments are read as the handler of its id would.
#pragma once

#include "netlayer/message_reader.h"
#include "netlayer/message_writer.h"
#include "netlayer/wire_value.h"

#include <cstdint>
#include <string>

namespace netfuzz {

using netlayer::ByteArray;
using netlayer::Color;
using netlayer::Int16Array;

/// Reads the arguments of `callId` and, when they read well, writes them again into `out`.
/// False for an id the game does not know or arguments that do not read.
template <typename... Args> bool reread(netlayer::MessageReader& r, netlayer::MessageWriter& out) {
    auto values = netlayer::readValues<Args...>(r);
    if (!r.finish()) {
        return false;
    }
    std::apply([&](const auto&... v) { netlayer::writeValues(out, v...); }, values);
    return true;
}

inline bool rereadCall(std::uint32_t callId, netlayer::MessageReader& r,
                       netlayer::MessageWriter& out) {
    using S = std::string;
    switch (callId) {
    case 0x97d4b7fc: // CmdColorChange
    case 0x6e658a0c: // CmdStartTimer
    case 0x4c63e968: // CmdSynSym
    case 0x2af92f6c: // RpcUpdateRemoveButton
    case 0xef115a62: // RpcStartTimer
    case 0x489208cb: // RpcGetStat
    case 0xb2f3e74c: // TargetWDeselect
        return reread<>(r, out);
    case 0xaf9e7cb2: // CmdNameChanged
    case 0xece66a59: // CmdPlayerReady
    case 0x3aed5e52: // CmdIsGain
    case 0xf7fb891d: // CmdHintRenew
    case 0x698ac9a8: // RpcIsGain
        return reread<S>(r, out);
    case 0x122a375b: // RpcUpdateCountdown
    case 0x2f6f78bb: // CmdFinished
    case 0x2c5f6691: // RpcFinished
        return reread<std::int32_t>(r, out);
    case 0x235bfcb8: // RpcSendSettings
        return reread<std::int32_t, std::int32_t, bool, bool, float, float, std::int32_t>(r, out);
    case 0xd11573df: // RpcConfirmationResult
        return reread<char16_t, S, S, Int16Array, Int16Array>(r, out);
    case 0x24ef0f6d: // CmdWordConfirm
        return reread<S, S, Int16Array, Int16Array>(r, out);
    case 0x001dc8e7: // TargetSynSym
        return reread<ByteArray>(r, out);
    default:
        return false;
    }
}

/// A lobby entry's state: its base part, then name, colour, five counters and a flag.
inline bool rereadEntryState(netlayer::MessageReader& r, netlayer::MessageWriter& out) {
    return reread<std::uint32_t, std::uint8_t, bool, std::string, Color, std::int32_t, std::int32_t,
                  std::int32_t, std::int32_t, std::int32_t, bool>(r, out);
}

} // namespace netfuzz
