// The messages each side takes, and the checks before a command or a call runs.
#include "engine/app.h"
#include "engine/screens.h"
#include "node.h"

#include <fmt/format.h>

namespace netlayer {

namespace {

// Inherits from every lambda it is given and pulls their call operators into one overload set, so
// std::visit picks a handler by the message's type. On an equally good match a plain overload
// beats a template, which is why the const auto& lambda below only gets the types no other lambda
// names.
template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };

} // namespace

void Node::handleServerMessage(Connection& conn, const Message& message) {
    // The lambdas are the list of what the host accepts from a client. A new client-to-host
    // message needs its own lambda here, or it falls through to the last one and is dropped.
    std::visit(Overloaded{
                   [&](const RemoteCall& m) { handleRemoteCall(conn, m); },
                   [&](const AddPlayer& m) { handleAddPlayer(conn, m); },
                   [&](const RemovePlayer& m) { handleRemovePlayer(conn, m); },
                   [&](const ReadyRequest& m) { handleReadyRequest(conn, m); },
                   [&](const ScreenReady& m) { handleScreenReady(conn, m); },
                   [&](const CustomMessage& m) { handleCustom(conn, m); },
                   [&](const UnknownMessage& m) {
                       dropped(conn, engine::LogLevel::Warning,
                               fmt::format("Connection {}: unknown message type {} dropped.",
                                           conn.id, m.type));
                   },
                   [&](const auto&) {
                       // A StateUpdate or an ObjectSpawn arriving here ends in this branch: both
                       // are alternatives of Message, but only a client acts on them.
                       dropped(conn, engine::LogLevel::Warning,
                               fmt::format("Connection {}: a host-to-client message sent to the "
                                           "host was dropped.",
                                           conn.id));
                   },
               },
               message);
}

// The counterpart of handleServerMessage for what the host sends. RemoteCall and CustomMessage
// travel both ways and share their handlers with the server side, so those handlers must work out
// the direction from the connection.
void Node::handleClientMessage(Connection& conn, const Message& message) {
    std::visit(Overloaded{
                   [&](const RemoteCall& m) { handleRemoteCall(conn, m); },
                   [&](const ObjectSpawn& m) { handleSpawn(conn, m); },
                   [&](const ObjectDestroy& m) { handleObjectDestroy(conn, m); },
                   [&](const StateUpdate& m) { handleStateUpdate(conn, m); },
                   [&](const ReadyChanged& m) { handleReadyChanged(conn, m); },
                   [&](const ScreenChange& m) { handleScreenChange(conn, m); },
                   [&](const AddPlayerRefused& m) {
                       app_.log().warningf("The host refused a player (reason {}).", m.reason);
                       if (events_.playerRefused) {
                           // refusePlayer writes the RefusalReason as a number, and the cast turns
                           // it back for the event.
                           events_.playerRefused(static_cast<RefusalReason>(m.reason));
                       }
                   },
                   [&](const CustomMessage& m) { handleCustom(conn, m); },
                   [&](const UnknownMessage& m) {
                       dropped(
                           conn, engine::LogLevel::Warning,
                           fmt::format("Unknown message type {} from the host dropped.", m.type));
                   },
                   [&](const auto&) {
                       dropped(conn, engine::LogLevel::Warning,
                               "A client-to-host message from the host was dropped.");
                   },
               },
               message);
}

// Runs a command on the host or a call on a client. The checks go from the general to the
// particular: the object exists, it knows the call id, the direction fits the kind, and for a
// command the sender owns the object. Only then does dispatch read the arguments.
void Node::handleRemoteCall(Connection& conn, const RemoteCall& call) {
    const bool serverSide = conn.id != kServerConnection;
    // The log word comes from the message itself, because the first two failures happen before
    // there is a CallInfo to give a name.
    const char* what = call.command ? "Command" : "Call";
    NetObject* object = find(call.objectId);
    if (object == nullptr) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("{} {:#010x} for unknown object {} dropped.", what, call.callId,
                            call.objectId));
        return;
    }
    const CallInfo* info = object->findCall(call.callId);
    if (info == nullptr) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("{} with unknown call id {:#010x} on object {} dropped.", what,
                            call.callId, call.objectId));
        return;
    }
    if (serverSide) {
        // The message says whether it is a command, and the registered call says so too. Both must
        // agree: a message marked as a command that carries the id of a ClientCall passes this
        // test and stops at the next one.
        if (!call.command) {
            dropped(conn, engine::LogLevel::Error,
                    info->kind == CallKind::TargetCall
                        ? fmt::format("TargetRPC {} called on server.", info->name)
                        : fmt::format("RPC {} called on server.", info->name));
            return;
        }
        if (info->kind != CallKind::Command) {
            dropped(conn, engine::LogLevel::Error,
                    fmt::format("RPC {} called on server.", info->name));
            return;
        }
        // Ownership is what gives a client the right to command an object. If connection 3 sends a
        // command for an object whose owner_ is 2, it is refused here, before any argument is
        // read.
        if (object->owner_ != conn.id) {
            dropped(conn, engine::LogLevel::Warning,
                    fmt::format("Command {} refused: connection {} does not own object {}.",
                                info->name, conn.id, call.objectId));
            return;
        }
    } else if (call.command || info->kind == CallKind::Command) {
        dropped(conn, engine::LogLevel::Error,
                fmt::format("Command {} called on client.", info->name));
        return;
    }
    // The id and the name are copied because dispatch runs game code, which may close this
    // connection or remove the object. After it, conn and info are not touched again; the
    // connection is looked up anew by id.
    const ConnectionId id = conn.id;
    const std::string name = info->name;
    MessageReader args(call.args);
    if (!object->dispatch(call.callId, args)) {
        if (Connection* still = connection(id); still != nullptr && !still->closed) {
            malformed(*still, fmt::format("arguments of {}: {}", name, args.failure()));
        }
    }
}

// Handlers are keyed by connection and type together, so the same type number can have a different
// handler on each connection, or none.
void Node::handleCustom(Connection& conn, const CustomMessage& message) {
    auto it = handlers_.find({conn.id, message.type});
    if (it == handlers_.end()) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("Connection {}: message type {} has no handler; dropped.", conn.id,
                            message.type));
        return;
    }
    const ConnectionId id = conn.id;
    // The handler may replace itself or stop the node.
    auto handler = it->second;
    MessageReader r(message.body);
    if (!handler(r)) {
        // The same second lookup as in handleRemoteCall: a reading failure is only reported
        // against a connection that still exists and is open.
        if (Connection* still = connection(id); still != nullptr && !still->closed) {
            malformed(*still, fmt::format("message type {}: {}", message.type, r.failure()));
        }
    }
}

// Has two paths. On the host the object already exists, so only the client-side start callbacks
// run; on a plain client the object is made by the spawner of its kind, filled from the message
// and then registered.
void Node::handleSpawn(Connection& conn, const ObjectSpawn& spawn) {
    if (isHost()) {
        // The host's own client shares the server's instance: it only learns of it.
        NetObject* object = find(spawn.netId);
        if (object == nullptr || object->startedOnClient_) {
            return;
        }
        // Set before the callback, so that a repeated spawn message for this object returns early
        // and the start callbacks do not run twice.
        object->startedOnClient_ = true;
        object->controllerId_ = spawn.controllerId;
        object->onStartClient();
        // onStartClient may remove the object, so the registry is asked again before the second
        // callback.
        if (find(spawn.netId) == object && object->isLocalPlayer()) {
            object->onStartLocalPlayer();
        }
        return;
    }
    // Id 0 is refused as well because it marks an object that is not spawned: detach sets it, and
    // spawn returns it on failure.
    if (objects_.contains(spawn.netId) || spawn.netId == 0) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("Spawn of object {}, which exists, dropped.", spawn.netId));
        return;
    }
    auto spawner = spawners_.find(spawn.kind);
    if (spawner == spawners_.end()) {
        dropped(
            conn, engine::LogLevel::Warning,
            fmt::format("Spawn of object {} of unknown kind {} dropped.", spawn.netId, spawn.kind));
        return;
    }
    NetObject* object = spawner->second();
    // A spawner must hand over an object that belongs to no node yet; one that is already
    // registered would end up under two ids.
    if (object == nullptr || object->node_ != nullptr) {
        app_.log().errorf("The spawner of kind {} made no new object.", spawn.kind);
        return;
    }
    MessageReader r(spawn.state);
    // The state is read before the object enters objects_, so an object with unreadable state is
    // never found by id. The true asks for the full state, matching writeState in sendSpawn.
    if (!object->readState(r, true)) {
        malformed(conn, fmt::format("state of object {}: {}", spawn.netId, r.failure()));
        object->onNetworkDestroy();
        return;
    }
    object->node_ = this;
    object->netId_ = spawn.netId;
    object->controllerId_ = spawn.controllerId;
    object->startedOnClient_ = true;
    // Registered before onStartClient, so the callback can already find the object by its id.
    objects_[spawn.netId] = object;
    object->onStartClient();
    if (find(spawn.netId) == object && object->isLocalPlayer()) {
        object->onStartLocalPlayer();
    }
}

void Node::handleStateUpdate(Connection& conn, const StateUpdate& update) {
    // The host holds the original values, so it treats an update as being for no object and drops
    // it. flushDirty does not send updates to the host's own connection.
    NetObject* object = isHost() ? nullptr : find(update.netId);
    if (object == nullptr) {
        dropped(conn, engine::LogLevel::Warning,
                fmt::format("State of unknown object {} dropped.", update.netId));
        return;
    }
    MessageReader r(update.state);
    if (!object->readState(r, false)) {
        malformed(conn, fmt::format("state of object {}: {}", update.netId, r.failure()));
    }
}

void Node::handleObjectDestroy(Connection& conn, const ObjectDestroy& destroy) {
    NetObject* object = isHost() ? nullptr : find(destroy.netId);
    if (object == nullptr) {
        if (!isHost()) {
            dropped(conn, engine::LogLevel::Warning,
                    fmt::format("Destroy of unknown object {} dropped.", destroy.netId));
        }
        return;
    }
    // Erased by the message's id and detached before the callback, so onNetworkDestroy runs on an
    // object that no longer belongs to the node.
    objects_.erase(destroy.netId);
    detach(*object);
    object->onNetworkDestroy();
}

void Node::handleScreenChange(Connection& conn, const ScreenChange& change) {
    conn.pendingScreen = change.screen;
    app_.log().infof("The host moves this node to {}.", change.screen);
    // A changeScreen handler takes over the move completely; the app's own screen loading is used
    // only when none is set.
    if (events_.changeScreen) {
        events_.changeScreen(change.screen);
    } else {
        app_.screens().load(change.screen);
    }
}

} // namespace netlayer
