// The lobby on the host: players joining and leaving by controller id, their slots, the ready
// flags and the every-player-ready event; the screen change every node makes.
#include "engine/app.h"
#include "node.h"

#include <fmt/format.h>

namespace netlayer {

// Gives a copy padded with null entries up to maxPlayers, so callers see the empty places too.
// slots_ itself is only sized when the first player is added: before that, with maxPlayers 4, this
// returns four nulls.
std::vector<LobbyEntry*> Node::lobbySlots() const {
    std::vector<LobbyEntry*> out = slots_;
    // The max with 0 keeps a negative maxPlayers from becoming a huge unsigned size.
    if (out.size() < static_cast<std::size_t>(std::max(lobby_.maxPlayers, 0))) {
        out.resize(static_cast<std::size_t>(lobby_.maxPlayers), nullptr);
    }
    return out;
}

// Counts the filled slots, not the length of slots_: two entries with an empty slot between them
// give 2.
int Node::numPlayers() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const LobbyEntry* e) { return e != nullptr; }));
}

void Node::addLocalPlayer() {
    if (!isConnected()) {
        app_.log().warning("Cannot add a player: not connected to a host.");
        return;
    }
    MessageWriter m(MessageType::AddPlayer);
    // Each request takes a fresh controller id, and a refused one is not given back, so ids on one
    // node may have gaps.
    m.writePacked(static_cast<std::uint32_t>(nextController_++));
    sendMessageTo(toServer_, m);
}

// Only asks. ready_ does not change here; the host decides in handleReadyRequest and answers with
// ReadyChanged.
void Node::requestReady(LobbyEntry& entry, bool ready) {
    if (!entry.hasAuthority() || entry.node() != this) {
        app_.log().warning("Trying to send ready for a lobby entry without authority.");
        return;
    }
    MessageWriter m(MessageType::ReadyRequest);
    m.writePacked(entry.netId());
    m.writeBool(ready);
    sendMessageTo(toServer_, m);
}

void Node::removeLocalPlayer(LobbyEntry& entry) {
    if (!entry.hasAuthority() || entry.node() != this) {
        app_.log().warning("Trying to remove a lobby entry without authority.");
        return;
    }
    MessageWriter m(MessageType::RemovePlayer);
    // The controller id is sent instead of the net id because handleRemovePlayer looks the player
    // up in the connection's own list, where other connections' players do not appear.
    m.writePacked(static_cast<std::uint32_t>(entry.controllerId()));
    sendMessageTo(toServer_, m);
}

// Only the reason number goes to the client; the text in why stays in the host's log.
void Node::refusePlayer(Connection& conn, RefusalReason reason, const std::string& why) {
    app_.log().warningf("Connection {}: a player was refused: {}.", conn.id, why);
    MessageWriter m(MessageType::AddPlayerRefused);
    m.writePacked(static_cast<std::uint32_t>(reason));
    sendMessageTo(conn, m);
}

void Node::handleAddPlayer(Connection& conn, const AddPlayer& add) {
    const auto controllerId = static_cast<std::int32_t>(add.controllerId);
    // Counted before the new player joins the list: with a limit of 1, the first request compares
    // 0 with 1 and passes, the second compares 1 with 1 and is refused.
    if (static_cast<int>(conn.players.size()) >= lobby_.maxPlayersPerConnection) {
        refusePlayer(conn, RefusalReason::TooManyForConnection, "it has its players already");
        return;
    }
    for (const PlayerRef& p : conn.players) {
        if (p.controllerId == controllerId) {
            refusePlayer(conn, RefusalReason::Refused, "its controller id is in use");
            return;
        }
    }
    if (numPlayers() >= lobby_.maxPlayers) {
        refusePlayer(conn, RefusalReason::LobbyFull, "the lobby is full");
        return;
    }
    // createLobbyEntry is game code and may close the connection, so the id is kept and the
    // connection looked up again. From here on still is used in place of conn.
    const ConnectionId id = conn.id;
    LobbyEntry* entry =
        events_.createLobbyEntry ? events_.createLobbyEntry(id, controllerId) : nullptr;
    Connection* still = connection(id);
    if (still == nullptr || still->closed) {
        return;
    }
    if (entry == nullptr) {
        refusePlayer(*still, RefusalReason::Refused, "no lobby entry was made for it");
        return;
    }
    if (slots_.size() < static_cast<std::size_t>(lobby_.maxPlayers)) {
        slots_.resize(static_cast<std::size_t>(lobby_.maxPlayers), nullptr);
    }
    // The lowest free slot is taken, so a place left by a player who went is filled first: with
    // slots A, empty, B the new entry gets slot 1. The search can still fail after the count
    // above, since the callback ran in between.
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    if (free == slots_.end()) {
        refusePlayer(*still, RefusalReason::LobbyFull, "no slot is free");
        return;
    }
    // Slot and ready flag are set before spawn, because spawn runs onStartServer and writes the
    // object's state for the clients. It also records the player in the connection's list.
    entry->slot_ = static_cast<std::uint8_t>(free - slots_.begin());
    entry->ready_ = false;
    *free = entry;
    spawn(*entry, id, controllerId);
}

void Node::handleRemovePlayer(Connection& conn, const RemovePlayer& remove) {
    const auto controllerId = static_cast<std::int32_t>(remove.controllerId);
    NetObject* object = nullptr;
    for (const PlayerRef& p : conn.players) {
        if (p.controllerId == controllerId) {
            object = p.object;
        }
    }
    if (object == nullptr) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("Connection {}: removal of player {}, which it does not have, dropped.",
                            conn.id, controllerId));
        return;
    }
    const ConnectionId id = conn.id;
    // unspawn also removes the player from conn.players and frees its lobby slot, so both
    // callbacks below see the lobby without this player.
    unspawn(*object);
    object->onNetworkDestroy();
    if (events_.lobbyPlayerRemoved) {
        events_.lobbyPlayerRemoved(id, controllerId);
    }
}

void Node::handleReadyRequest(Connection& conn, const ReadyRequest& request) {
    // The cast gives null both for an unknown id and for an object that is not a lobby entry, so
    // one test covers the two.
    auto* entry = dynamic_cast<LobbyEntry*>(find(request.netId));
    if (entry == nullptr || entry->owner_ != conn.id) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("Connection {}: ready request for object {}, not its lobby entry, "
                            "dropped.",
                            conn.id, request.netId));
        return;
    }
    if (entry->ready_ == request.ready) {
        return; // asked again: nothing changes, and every-player-ready is not told twice
    }
    entry->ready_ = request.ready;
    MessageWriter m(MessageType::ReadyChanged);
    m.writePacked(request.netId);
    m.writeBool(request.ready);
    if (!m.finish()) {
        return;
    }
    // Connections that have not been sent the entry are skipped, as they could not find it. Unlike
    // flushDirty, this loop does not leave out the host's own connection, so its client gets
    // onClientReady as well.
    for (auto& [cid, c] : serverConnections_) {
        if (c.ready && !c.closed && c.known.contains(request.netId)) {
            sendBytes(c, m.bytes());
        }
    }
    if (request.ready) {
        checkAllReady();
    }
}

// One filled slot that is not ready ends the check; empty slots do not count against it. With
// minPlayers 2, two ready entries around an empty slot raise the event, while one ready entry
// alone does not.
void Node::checkAllReady() {
    int ready = 0;
    for (const LobbyEntry* entry : slots_) {
        if (entry == nullptr) {
            continue;
        }
        if (!entry->ready_) {
            return;
        }
        ++ready;
    }
    // The test for more than zero keeps an empty lobby from counting as ready when minPlayers is
    // 0.
    if (ready > 0 && ready >= lobby_.minPlayers && events_.allPlayersReady) {
        events_.allPlayersReady();
    }
}

void Node::handleReadyChanged(Connection& conn, const ReadyChanged& changed) {
    auto* entry = dynamic_cast<LobbyEntry*>(find(changed.netId));
    if (entry == nullptr) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("Ready state of unknown lobby entry {} dropped.", changed.netId));
        return;
    }
    // On a plain client this is where the flag takes its new value. On the host the entry is
    // shared and already holds it, so only the callback matters.
    entry->ready_ = changed.ready;
    entry->onClientReady(changed.ready);
}

void Node::freeSlotOf(NetObject& object) {
    for (LobbyEntry*& slot : slots_) {
        if (slot == &object) {
            // Cleared, not erased: removing the element would shift the later entries away from
            // the index stored in their slot_.
            slot = nullptr;
        }
    }
}

void Node::changeEveryNodeToScreen(const std::string& screen) {
    if (!isHost()) {
        app_.log().error("Only the host moves every node to a screen.");
        return;
    }
    MessageWriter m(MessageType::ScreenChange);
    m.writeString(screen);
    if (!m.finish()) {
        return;
    }
    for (auto& [id, conn] : serverConnections_) {
        if (conn.closed) {
            continue;
        }
        // While ready is false the connection gets no spawns, state updates or client calls from
        // the loops that test it; handleScreenReady turns it on again.
        conn.ready = false;
        // A second change overwrites the first. If a client is sent to A and then to B, its answer
        // for A no longer matches and is dropped, and only the answer for B makes it ready.
        conn.pendingScreen = screen;
        sendBytes(conn, m.bytes());
    }
}

void Node::handleScreenReady(Connection& conn, const ScreenReady& ready) {
    // The empty test matters on its own: without it, an answer with an empty name would match a
    // connection that is waiting for nothing.
    if (conn.pendingScreen.empty() || conn.pendingScreen != ready.screen) {
        dropped(
            conn, engine::LogLevel::Warning,
            fmt::format("Connection {}: ready for a screen it was not sent to; dropped.", conn.id));
        return;
    }
    conn.pendingScreen.clear();
    conn.ready = true;
    // Sends what was spawned while the connection was loading. The event comes afterwards, so its
    // handler can work with objects this client has already been sent.
    spawnKnownTo(conn);
    if (events_.screenLoadedForConnection) {
        events_.screenLoadedForConnection(conn.id, ready.screen);
    }
}

} // namespace netlayer
