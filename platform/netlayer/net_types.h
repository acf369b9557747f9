// Small shared names of the network layer: connection ids, object ids, error codes, call kinds.
#pragma once

#include <cstdint>

namespace netlayer {

/// On the host, the connections of its clients: 0 is the host's own client, remote clients
/// count from 1 and an id is never given twice in a node's life. On a client (the host's own
/// included), its connection to the host is kServerConnection.
using ConnectionId = int;
inline constexpr ConnectionId kLocalConnection = 0;
inline constexpr ConnectionId kServerConnection = -1;
inline constexpr ConnectionId kNoConnection = -2;

/// A network object's id, the same on every node; 0 is none.
using NetId = std::uint32_t;

/// What a connection or a connect attempt ended with, as the lobby shows it.
enum class ErrorCode : int {
    Ok = 0,
    NoResources = 4,      ///< no socket, or the port is taken
    BadMessage = 5,       ///< closed after malformed messages or a flood
    Timeout = 6,          ///< the host did not answer in time
    NameNotResolved = 11, ///< the host name does not resolve
    UsageError = 12,      ///< asked in the wrong state (already running)
};

enum class CallKind {
    Command,    ///< client to host, through the client's own object
    ClientCall, ///< host to every client, the host's own included
    TargetCall, ///< host to one connection
};

/// One command or call: its protocol id, the name its log lines use, and its direction.
struct CallInfo {
    std::uint32_t id = 0;
    const char* name = "";
    CallKind kind = CallKind::Command;
};

} // namespace netlayer
