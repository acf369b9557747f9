// MatchNetwork: what the match controller asks of the networked match in multiplayer. The lobby
// layer implements it on the object "LobbyManager", which outlives the change to the match
// screen; the controller finds it there by this type and never names the network layer.
// Commands go through this node's own match player, found by the local player's name.
#pragma once

#include "match/game_state.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lexidice {

/// One match player present on this node, as the standings show it.
struct MatchPlayerFigures {
    std::string name;
    glm::vec4 colour{1.0f};
    std::int32_t wc = 0, ec = 0, hc = 0, xc = 0, sc = 0;
    bool loaded = false;
    bool isGainLimit = false;
};

class MatchNetwork {
public:
    virtual ~MatchNetwork() = default;

    /// This node took the client role in the lobby.
    virtual bool isClient() const = 0;
    /// The host's settings as a client received them: 0 the field size, 1 hints (1 or 0).
    virtual int lobbyStaticVar(int v) const = 0;
    /// The match state in the host's bytes; an unreadable stream gives an empty state.
    virtual std::optional<GameState> deserialize(std::span<const std::uint8_t> bytes) const = 0;
    /// The name of this node's own match player once it exists.
    virtual std::optional<std::string> localPlayerName() const = 0;

    // Commands through the match player named `me`; false when this node has no such
    // object yet (nothing is sent).
    virtual bool sendSynSym(const std::string& me) = 0;
    virtual bool sendPlayerReady(const std::string& me) = 0;
    virtual bool sendWordConfirm(const std::string& me, const std::string& w,
                                 const std::vector<std::int16_t>& x,
                                 const std::vector<std::int16_t>& y) = 0;
    virtual bool sendHintRenew(const std::string& me) = 0;
    /// Host: the match player named `name` has its field in place; false when there is none.
    virtual bool setPlayerLoaded(const std::string& name) = 0;

    /// The match players on this node, in the order the network layer lists them.
    virtual std::vector<MatchPlayerFigures> players() const = 0;
    /// This node's connection to the match is gone (the host left, or this client dropped).
    virtual bool connectionLost() const = 0;
    /// Leaving the match: the lobby is marked as terminating and runs its back action.
    virtual void leaveMatch() = 0;
};

} // namespace lexidice
