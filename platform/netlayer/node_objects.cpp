// The object registry on the host and its traffic: spawns, state updates, destroys, and the
// commands and calls sent through objects.
#include "engine/app.h"
#include "node.h"

#include <cassert>
#include <fmt/format.h>

namespace netlayer {

// A second registration for the same kind replaces the first.
void Node::registerSpawner(std::uint32_t kind, Spawner spawner) {
    spawners_[kind] = std::move(spawner);
}

NetObject* Node::find(NetId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

// The list is a copy, so a caller may spawn or remove objects while walking it without disturbing
// the registry.
std::vector<NetObject*> Node::objects() const {
    std::vector<NetObject*> out;
    for (const auto& [id, object] : objects_) {
        out.push_back(object);
    }
    return out;
}

// Registers the object, ties it to a player if a controller id is given, runs onStartServer and
// then sends it to every ready connection. Returns the id, or 0 when this node is not the host or
// the callback removed the object; an object already spawned keeps its id, which is returned.
NetId Node::spawn(NetObject& object, ConnectionId owner, std::int32_t controllerId) {
    if (!isHost()) {
        app_.log().error("Only the host spawns network objects.");
        return 0;
    }
    if (object.node_ != nullptr) {
        app_.log().errorf("Object {} is spawned already.", object.netId_);
        return object.netId_;
    }
    object.node_ = this;
    object.netId_ = nextNetId_++;
    object.owner_ = owner;
    // Nothing is pending at this point, because a spawn message carries the full state.
    object.dirty_ = 0;
    objects_[object.netId_] = &object;
    // A negative controller id means the object is not a player's, so no connection lists it.
    if (controllerId >= 0) {
        if (Connection* conn = connection(owner)) {
            auto it =
                std::find_if(conn->players.begin(), conn->players.end(),
                             [&](const PlayerRef& p) { return p.controllerId == controllerId; });
            if (it == conn->players.end()) {
                conn->players.push_back({controllerId, &object});
            } else {
                // A known controller id moves to the new object without adding a player: if
                // controller 0 held a lobby entry, it now holds this object, and the count in
                // conn.players stays the same.
                it->object = &object;
            }
        }
    }
    const NetId id = object.netId_;
    object.onStartServer();
    // onStartServer may have removed the object again; then nothing is sent for it.
    if (find(id) != &object) {
        return 0;
    }
    for (auto& [cid, conn] : serverConnections_) {
        if (conn.ready && !conn.closed) {
            sendSpawn(conn, object);
        }
    }
    return id;
}

// The swap itself happens in spawn. The former object stays registered and keeps its owner;
// removing it is up to the caller.
NetId Node::replacePlayer(ConnectionId owner, std::int32_t controllerId, NetObject& object) {
    if (connection(owner) == nullptr || owner == kServerConnection || controllerId < 0) {
        app_.log().errorf("No connection {} to give a player object.", owner);
        return 0;
    }
    return spawn(object, owner, controllerId);
}

void Node::sendSpawn(Connection& conn, NetObject& object) {
    // The controller id goes only to the connection whose player this is. The owner may read 0 for
    // an object that everyone else receives with -1.
    std::int32_t controllerId = -1;
    if (object.owner_ == conn.id) {
        for (const PlayerRef& p : conn.players) {
            if (p.object == &object) {
                controllerId = p.controllerId;
            }
        }
    }
    MessageWriter m(MessageType::ObjectSpawn);
    m.writePacked(object.netId_);
    m.writePacked(object.kind_);
    m.writePackedSigned(controllerId);
    object.writeState(m, true);
    // From here on the connection counts as knowing the object, and state updates, ready changes,
    // client calls and the destroy message are sent on that basis.
    conn.known.insert(object.netId_);
    sendMessageTo(conn, m);
}

void Node::spawnKnownTo(Connection& conn) {
    for (auto& [id, object] : objects_) {
        if (!conn.known.contains(id)) {
            sendSpawn(conn, *object);
        }
    }
}

void Node::flushDirty() {
    for (auto& [id, object] : objects_) {
        if (object->dirty_ == 0) {
            continue;
        }
        // The message is built once per object and the same bytes go to each receiver, so the
        // content cannot depend on the connection.
        MessageWriter m(MessageType::StateUpdate);
        m.writePacked(id);
        object->writeState(m, false);
        object->dirty_ = 0;
        if (!m.finish()) {
            app_.log().errorf("The state of object {} is too long for the wire: not sent.", id);
            continue;
        }
        // The host's own client shares the instance: it has the values already.
        for (auto& [cid, conn] : serverConnections_) {
            if (cid != kLocalConnection && conn.ready && !conn.closed && conn.known.contains(id)) {
                sendBytes(conn, m.bytes());
            }
        }
    }
}

// Takes the object out of the registry, the lobby slots and the connections' lists, and tells the
// clients that knew it. It does not call onNetworkDestroy; handleRemovePlayer and destroyPlayersOf
// do that themselves afterwards.
void Node::unspawn(NetObject& object) {
    if (object.node_ != this) {
        return;
    }
    // The id is copied because detach sets the object's own to 0.
    const NetId id = object.netId_;
    objects_.erase(id);
    freeSlotOf(object);
    for (auto& [cid, conn] : serverConnections_) {
        std::erase_if(conn.players, [&](const PlayerRef& p) { return p.object == &object; });
        // erase returns how many ids it removed, so a connection that was never sent the object
        // gets no destroy message. The host's own connection forgets the id silently, as it shares
        // the instance.
        if (conn.known.erase(id) > 0 && cid != kLocalConnection) {
            MessageWriter m(MessageType::ObjectDestroy);
            m.writePacked(id);
            sendMessageTo(conn, m);
        }
    }
    detach(object);
}

void Node::forget(NetObject& object) {
    if (isHost()) {
        unspawn(object);
        return;
    }
    // On a plain client only the local registry changes; nothing is sent to the host.
    if (object.node_ == this) {
        objects_.erase(object.netId_);
        detach(object);
    }
}

// Puts the network fields back to their unspawned values. With node_ null the object passes the
// test in spawn again and would get a new id.
void Node::detach(NetObject& object) {
    object.node_ = nullptr;
    object.netId_ = 0;
    object.owner_ = kNoConnection;
    object.controllerId_ = -1;
    object.startedOnClient_ = false;
}

void Node::destroyPlayersOf(ConnectionId id) {
    // The objects are collected first because unspawn erases from objects_, which would break a
    // loop running over it.
    std::vector<NetObject*> owned;
    for (auto& [nid, object] : objects_) {
        if (object->owner_ == id) {
            owned.push_back(object);
        }
    }
    for (NetObject* object : owned) {
        unspawn(*object);
    }
    // A second pass, so that all of the connection's objects are out of the registry before the
    // first callback runs.
    for (NetObject* object : owned) {
        object->onNetworkDestroy();
    }
}

MessageWriter Node::callMessage(const NetObject& object, const CallInfo& call,
                                std::span<const std::uint8_t> args) const {
    MessageWriter m(call.kind == CallKind::Command ? MessageType::Command : MessageType::Call);
    // The call id comes first, then the object id, then the arguments as they were already
    // encoded.
    m.writePacked(call.id);
    m.writePacked(object.netId_);
    m.writeRaw(args);
    return m;
}

void Node::runCall(NetObject& object, const CallInfo& call, std::span<const std::uint8_t> args) {
    MessageReader r(args);
    if (!object.dispatch(call.id, r)) {
        // dispatch returns false in two cases, and the reader tells them apart: if it is still ok,
        // no handler took the call; otherwise reading the arguments failed.
        app_.log().errorf("{} did not run on object {}: {}", call.name, object.netId_,
                          r.ok() ? "it has no handler there" : r.failure());
    }
}

// The kind decides the route: a command goes to the host, a client call to every ready connection
// that knows the object, a target call to one connection.
void Node::sendRemote(NetObject& object, const CallInfo& call, ConnectionId to,
                      std::span<const std::uint8_t> args) {
    switch (call.kind) {
    case CallKind::Command: {
        if (role_ == Role::Off) {
            app_.log().errorf("Command function {} called on server.", call.name);
            return;
        }
        // On the host a command has no way to travel, so it runs at once, within this call and
        // without the ownership test that handleRemoteCall makes for clients.
        if (isHost()) {
            runCall(object, call, args);
            return;
        }
        if (!object.hasAuthority()) {
            app_.log().warning("Trying to send command for object without authority.");
            return;
        }
        MessageWriter m = callMessage(object, call, args);
        sendMessageTo(toServer_, m);
        return;
    }
    case CallKind::ClientCall: {
        if (!isHost()) {
            app_.log().errorf("RPC Function {} called on client.", call.name);
            return;
        }
        // Values set before a call arrive before it: a call may act on them.
        flushDirty();
        MessageWriter m = callMessage(object, call, args);
        if (!m.finish()) {
            app_.log().errorf("{} is too long for the wire: not sent.", call.name);
            return;
        }
        // The host's own connection is not left out, so a client call also reaches the host's
        // client when it is ready and knows the object.
        for (auto& [cid, conn] : serverConnections_) {
            if (conn.ready && !conn.closed && conn.known.contains(object.netId_)) {
                sendBytes(conn, m.bytes());
            }
        }
        return;
    }
    case CallKind::TargetCall: {
        if (!isHost()) {
            app_.log().errorf("TargetRPC Function {} called on client.", call.name);
            return;
        }
        if (to == kServerConnection) {
            app_.log().errorf("TargetRPC Function {} called on connection to server", call.name);
            return;
        }
        Connection* conn = connection(to);
        if (conn == nullptr || conn->closed) {
            app_.log().warningf("{} not sent: there is no connection {}.", call.name, to);
            return;
        }
        // For the same reason as with a client call, though this flush sends pending state to all
        // ready connections, not just to the target.
        flushDirty();
        MessageWriter m = callMessage(object, call, args);
        sendMessageTo(*conn, m);
        return;
    }
    }
}

} // namespace netlayer
