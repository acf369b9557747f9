// NetObject: the base of every networked object. The host spawns it (Node::spawn) and the node
// mirrors it on every client with its full state; afterwards only values marked dirty travel.
// It registers its commands and calls by id with their argument types, and sends them through
// the node, which checks the side, the authority and, on the host, that a command comes from the
// connection that owns the object.
//
// An object that is not spawned (or no longer) sends nothing: it has no node to send through.
// On the host, the server's object and the host's own client's object are the same instance.
// On a client, a mirror is made by the spawner registered for its kind (Node::registerSpawner)
// and the node tells it to go with onNetworkDestroy().
#pragma once

#include "message_reader.h"
#include "message_writer.h"
#include "net_types.h"
#include "synced.h"
#include "wire_value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

namespace netlayer {

class Node;

class NetObject {
public:
    /// `kind` tells the clients which spawner makes the mirror.
    explicit NetObject(std::uint32_t kind) : kind_(kind) {}
    /// Leaves the node; on the host every client that has the object is told to destroy it.
    virtual ~NetObject();
    NetObject(const NetObject&) = delete;
    NetObject& operator=(const NetObject&) = delete;

    std::uint32_t kind() const { return kind_; }
    NetId netId() const { return netId_; }
    Node* node() const { return node_; }
    bool spawned() const { return node_ != nullptr; }
    /// Spawned on a node that is hosting.
    bool isServer() const;
    /// Known to this node's client (on the host: once its own client has been told of it).
    bool isClient() const { return startedOnClient_; }
    /// This node's own player object: the one it has authority over and sends commands through.
    bool isLocalPlayer() const { return controllerId_ >= 0; }
    bool hasAuthority() const { return isLocalPlayer(); }
    /// The controller id of the local player this object is (on its own node); -1 otherwise.
    std::int32_t controllerId() const { return controllerId_; }
    /// On the host: the connection whose player this is; kNoConnection for none.
    ConnectionId ownerConnection() const { return owner_; }
    std::uint32_t dirtyMask() const { return dirty_; }
    void clearDirty() { dirty_ = 0; }

    /// The state: what this object's base class writes first, then the synchronised values:
    /// all of them in order (initial) or the dirty mask and the values with their bit set.
    void writeState(MessageWriter& w, bool initial) const;
    /// Reads a state as writeState wrote it; nothing changes unless every byte reads well.
    /// A full state is stored as it comes; an update's values go through their hooks.
    bool readState(MessageReader& r, bool initial);

    /// Runs a received command or call on this object; false when its arguments are malformed.
    /// The node has checked the side and the sender.
    bool dispatch(std::uint32_t callId, MessageReader& args);
    /// The registered command or call of that id; null when there is none.
    const CallInfo* findCall(std::uint32_t callId) const;

    /// Sends a command to the host through this object: only from this node's own object; on the
    /// host it runs at once, on any object.
    template <typename... Args> void sendCommand(const CallInfo& call, const Args&... args) {
        MessageWriter w;
        writeValues(w, args...);
        sendRemote(call, kNoConnection, w.bytes());
    }
    /// Calls `call` on this object on every client (the host's own included); host only.
    template <typename... Args> void callClients(const CallInfo& call, const Args&... args) {
        MessageWriter w;
        writeValues(w, args...);
        sendRemote(call, kNoConnection, w.bytes());
    }
    /// Calls `call` on this object on one connection's client; host only.
    template <typename... Args>
    void callConnection(ConnectionId to, const CallInfo& call, const Args&... args) {
        MessageWriter w;
        writeValues(w, args...);
        sendRemote(call, to, w.bytes());
    }

protected:
    /// A synchronised value; bits go 1, 2, 4, … in the order of these calls (at most 32).
    template <typename T> Synced<T>& synced(T initial, typename Synced<T>::Hook hook = {}) {
        auto value = std::make_unique<Synced<T>>(*this, 1u << values_.size(), std::move(initial),
                                                 std::move(hook));
        Synced<T>& ref = *value;
        values_.push_back(std::move(value));
        return ref;
    }

    /// Registers what a received `call` does: `fn` takes the arguments as Args and runs only
    /// when every argument read well and no byte is left over.
    template <typename... Args, typename F> void handle(const CallInfo& call, F fn) {
        handlers_[call.id] = Handler{call, [fn = std::move(fn)](MessageReader& r) mutable {
                                         auto values = readValues<Args...>(r);
                                         if (!r.finish()) {
                                             return false;
                                         }
                                         std::apply(fn, std::move(values));
                                         return true;
                                     }};
    }

    /// The part a base class writes before the synchronised values (the lobby entry's slot).
    virtual void writeBasePart(MessageWriter&) const {}
    /// Reads that part aside and returns what stores it, run once the whole state read well.
    virtual std::function<void()> readBasePart(MessageReader&) { return {}; }

public:
    // Called by the node.
    /// Spawned on the host.
    virtual void onStartServer() {}
    /// Known to this node's client (on every node, the host's own client included).
    virtual void onStartClient() {}
    /// This node's own player object, right after onStartClient.
    virtual void onStartLocalPlayer() {}
    /// The host destroyed the object or the connection ended: a mirror should go (the node has
    /// already forgotten it). On the host it is called for the players of a dropped connection.
    virtual void onNetworkDestroy() {}

private:
    friend class Node;
    friend class SyncedBase;
    struct Handler {
        CallInfo call;
        std::function<bool(MessageReader&)> run;
    };

    void sendRemote(const CallInfo& call, ConnectionId to, std::span<const std::uint8_t> args);

    std::uint32_t kind_;
    NetId netId_ = 0;
    Node* node_ = nullptr;
    ConnectionId owner_ = kNoConnection;
    std::int32_t controllerId_ = -1;
    bool startedOnClient_ = false;
    bool inHook_ = false;
    std::uint32_t dirty_ = 0;
    std::vector<std::unique_ptr<SyncedBase>> values_;
    std::map<std::uint32_t, Handler> handlers_;
};

} // namespace netlayer
