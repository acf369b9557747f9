// Node: an App's one network node. It hosts (a server that is also a client of itself: its own
// client has connection 0 on the server side and takes the same message path as a remote one,
// through an in-memory queue) or is a client of a host reached by address and port. It keeps
// the registry of network objects, the lobby's slots and ready states, and moves every node to a
// screen. Everything happens on the main thread: pump() (the App's network pump, at the start
// of each frame) exchanges traffic and calls the events.
//
// Every received message is read by the bounded reader (message_reader.h). Unknown types, ids
// and objects are dropped with a log line; a malformed message is dropped, logged once per
// connection, and a connection that sends kMaxMalformed of them, or floods, is closed.
#pragma once

#include "enet_transport.h"
#include "engine/log.h"
#include "lobby_entry.h"
#include "messages.h"
#include "net_object.h"
#include "net_types.h"
#include "resolver.h"
#include "wire_value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace netlayer {

struct NodeSettings {
    /// The address a host listens on; tests use 127.0.0.1.
    Ipv4 bindAddress{0, 0, 0, 0};
    /// Seconds of the App's clock a connect attempt waits for the host before ErrorCode::Timeout.
    double connectTimeout = 5.0;
    /// Remote connections a host takes at once.
    std::size_t maxConnections = 16;
    /// Malformed messages after which a connection is closed.
    int maxMalformed = 3;
    /// Messages a connection may have handled per pump; the rest wait for the next one.
    std::size_t messagesPerPump = 256;
    /// Packets a connection may have waiting; more is a flood and closes it.
    std::size_t maxQueuedPackets = 4096;
    /// A client asks for its first player (controller id 0) as soon as it is connected.
    bool autoAddPlayer = true;
};

struct LobbySettings {
    int minPlayers = 1;
    int maxPlayers = 4;
    int maxPlayersPerConnection = 1;
};

/// What happened, called from pump() (and from the calls named).
struct NodeEvents {
    // --- Every node ---
    /// startHost succeeded.
    std::function<void()> hostStarted;
    /// This node's client reached its host (on the host: its own client).
    std::function<void(ConnectionId)> clientConnected;
    /// This node's client lost its host (not called for this node's own stop()).
    std::function<void(ConnectionId)> clientDisconnected;
    /// A connect attempt failed, or the host sent what cannot be read.
    std::function<void(ConnectionId, ErrorCode)> clientError;
    /// This node's screen changed (any change, asked by the host or not).
    std::function<void(const std::string& screen)> screenChanged;
    /// The host refused a player this node asked for (addLocalPlayer, or the first one).
    std::function<void(RefusalReason)> playerRefused;
    /// The host asks this node to show `screen`; when empty, the App's screens load it.
    std::function<void(const std::string& screen)> changeScreen;

    // --- The host ---
    /// A client connected (a remote one, or the host's own: kLocalConnection).
    std::function<void(ConnectionId)> serverConnected;
    /// A connection dropped; its players' objects were destroyed just before.
    std::function<void(ConnectionId)> serverDisconnected;
    /// A newly joined player needs its lobby entry: return it (not spawned; the node gives it its
    /// slot, spawns it owned by the connection and makes it the connection's player), or null
    /// to refuse the player.
    std::function<LobbyEntry*(ConnectionId, std::int32_t controllerId)> createLobbyEntry;
    /// A player left the lobby at its own request; its entry was destroyed just before.
    std::function<void(ConnectionId, std::int32_t controllerId)> lobbyPlayerRemoved;
    /// Every occupied slot is ready and at least the minimum players are there.
    std::function<void()> allPlayersReady;
    /// A connection's client has loaded the screen the host moved every node to.
    std::function<void(ConnectionId, const std::string& screen)> screenLoadedForConnection;
};

/// A player object of a connection, by its controller id.
struct PlayerRef {
    std::int32_t controllerId = 0;
    NetObject* object = nullptr;
};

class Node {
public:
    using Spawner = std::function<NetObject*()>;

    explicit Node(engine::App& app, NodeSettings settings = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// The App's node, made and set as its network pump on first use.
    static Node& of(engine::App& app);

    engine::App& app() const { return app_; }
    NodeSettings& settings() { return settings_; }
    NodeEvents& events() { return events_; }
    LobbySettings& lobby() { return lobby_; }
    void setResolver(std::unique_ptr<Resolver> resolver) { resolver_ = std::move(resolver); }

    // --- Roles ---
    /// The address and port the next startHost() / startClient() use (the lobby's fields).
    void setAddress(std::string host) { hostAddress_ = std::move(host); }
    void setPort(std::uint16_t port) { port_ = port; }
    /// Listens on `port` (0: a free one, see port()) and connects this node's own client.
    /// False with lastError(kServerConnection) set when it cannot.
    bool startHost(std::uint16_t port);
    bool startHost() { return startHost(port_); }
    /// Resolves `host` and connects to it; the outcome arrives as clientConnected or clientError.
    void startClient(const std::string& host, std::uint16_t port);
    void startClient() { startClient(std::string(hostAddress_), port_); }
    /// Stops hosting or the client: every object is forgotten (onNetworkDestroy), peers are told.
    void stop();
    bool isHost() const { return role_ == Role::Host; }
    /// A client is running or connecting (on the host: its own client).
    bool isClientActive() const { return role_ != Role::Off; }
    bool isConnected() const {
        return role_ == Role::Host || (role_ == Role::Client && connected_);
    }
    /// The port the host listens on or the client connects to (as set, before a start).
    std::uint16_t port() const { return port_; }
    const std::string& hostAddress() const { return hostAddress_; }

    // --- Connections ---
    /// The host's connections, its own client's (0) first.
    std::vector<ConnectionId> connections() const;
    /// The last error of a connection (kServerConnection: this node's client).
    ErrorCode lastError(ConnectionId id) const;
    /// Closes a connection (on a client: kServerConnection, which stops the client).
    void disconnect(ConnectionId id);
    /// The connection's player objects (on the host).
    std::vector<PlayerRef> players(ConnectionId id) const;
    /// This node's own player objects with their controller ids.
    std::vector<PlayerRef> localPlayers() const;

    // --- Objects ---
    /// How a client makes the mirror of an object of `kind`; the node registers it.
    void registerSpawner(std::uint32_t kind, Spawner spawner);
    /// Host: gives `object` an id and tells every client, with its full state. `owner` and
    /// `controllerId` make it that connection's player object.
    NetId spawn(NetObject& object, ConnectionId owner = kNoConnection,
                std::int32_t controllerId = -1);
    /// Host: makes `object` the connection's player for `controllerId` in place of the one it
    /// has (which stays spawned), and spawns it owned by the connection.
    NetId replacePlayer(ConnectionId owner, std::int32_t controllerId, NetObject& object);
    /// Host: tells every client to destroy the object and forgets it.
    void unspawn(NetObject& object);
    NetObject* find(NetId id) const;
    std::vector<NetObject*> objects() const;

    // --- Custom messages ---
    /// Sends message `type` (48 or more) with `args` to a connection (host) or to the host
    /// (a client, kServerConnection).
    template <typename... Args>
    void sendMessage(ConnectionId to, std::int16_t type, const Args&... args) {
        MessageWriter w(type);
        writeValues(w, args...);
        sendCustom(to, type, w);
    }
    /// What message `type` does when it arrives on connection `on`; `fn` takes Args and runs
    /// only when the payload reads well.
    template <typename... Args, typename F>
    void setMessageHandler(ConnectionId on, std::int16_t type, F fn) {
        handlers_[{on, type}] = [fn = std::move(fn)](MessageReader& r) mutable {
            auto values = readValues<Args...>(r);
            if (!r.finish()) {
                return false;
            }
            std::apply(fn, std::move(values));
            return true;
        };
    }
    void clearMessageHandler(ConnectionId on, std::int16_t type) { handlers_.erase({on, type}); }

    // --- Lobby ---
    /// The host's slots, maxPlayers of them; null for an empty one.
    std::vector<LobbyEntry*> lobbySlots() const;
    int numPlayers() const;
    /// Asks the host for another local player (the next free controller id).
    void addLocalPlayer();
    void requestReady(LobbyEntry& entry, bool ready);
    void removeLocalPlayer(LobbyEntry& entry);

    // --- Screens ---
    /// Host: moves every node (itself through its own client) to `screen`.
    void changeEveryNodeToScreen(const std::string& screen);

    /// Exchanges traffic, handles what arrived, sends what changed. Called once per frame.
    void pump();

    // Used by NetObject.
    void forget(NetObject& object);
    void sendRemote(NetObject& object, const CallInfo& call, ConnectionId to,
                    std::span<const std::uint8_t> args);

private:
    enum class Role { Off, Host, Client };
    struct Connection {
        ConnectionId id = kNoConnection;
        int peer = -1; ///< the transport's peer; -1 for the host's in-memory connections
        bool ready = true;
        bool closed = false;
        std::set<NetId> known;
        std::deque<std::vector<std::uint8_t>> inbox;
        int malformed = 0;
        int dropLogs = 0;
        ErrorCode lastError = ErrorCode::Ok;
        std::vector<PlayerRef> players;
        std::string pendingScreen;
    };
    struct HandlerKey {
        ConnectionId on;
        std::int16_t type;
        friend auto operator<=>(const HandlerKey&, const HandlerKey&) = default;
    };

    // node.cpp: roles and connections; node_traffic.cpp: the pump, receiving and sending
    void queueEvent(std::function<void()> event);
    void runQueued();
    void handleTransportEvent(TransportEvent& event);
    void receive(Connection& conn, std::vector<std::uint8_t> packet);
    void checkConnectTimeout();
    void failClient(ErrorCode code, const std::string& why);
    void loseHost();
    void processInbox(ConnectionId id);
    void handlePacket(ConnectionId id, std::span<const std::uint8_t> packet);
    void malformed(Connection& conn, const std::string& why);
    /// Logs a dropped message, at most a few lines per connection.
    void dropped(Connection& conn, engine::LogLevel level, const std::string& text);
    void closeConnection(Connection& conn, ErrorCode code);
    void reapClosed();
    void dropConnection(ConnectionId id);
    void sendBytes(Connection& conn, std::vector<std::uint8_t> bytes);
    void sendMessageTo(Connection& conn, MessageWriter& message);
    void sendCustom(ConnectionId to, std::int16_t type, MessageWriter& message);
    Connection* connection(ConnectionId id);
    const Connection* connection(ConnectionId id) const;
    void forgetAll();

    // node_dispatch.cpp: the messages of each side
    void handleServerMessage(Connection& conn, const Message& message);
    void handleClientMessage(Connection& conn, const Message& message);
    void handleRemoteCall(Connection& conn, const RemoteCall& call);
    void handleCustom(Connection& conn, const CustomMessage& message);
    void handleSpawn(Connection& conn, const ObjectSpawn& spawn);
    void handleStateUpdate(Connection& conn, const StateUpdate& update);
    void handleObjectDestroy(Connection& conn, const ObjectDestroy& destroy);
    void handleScreenChange(Connection& conn, const ScreenChange& change);

    // node_objects.cpp: the registry and its traffic
    void sendSpawn(Connection& conn, NetObject& object);
    void spawnKnownTo(Connection& conn);
    void flushDirty();
    MessageWriter callMessage(const NetObject& object, const CallInfo& call,
                              std::span<const std::uint8_t> args) const;
    void runCall(NetObject& object, const CallInfo& call, std::span<const std::uint8_t> args);
    void destroyPlayersOf(ConnectionId id);
    void detach(NetObject& object);

    // node_lobby.cpp: slots, players, ready
    void handleAddPlayer(Connection& conn, const AddPlayer& add);
    void handleRemovePlayer(Connection& conn, const RemovePlayer& remove);
    void handleReadyRequest(Connection& conn, const ReadyRequest& request);
    void handleReadyChanged(Connection& conn, const ReadyChanged& changed);
    void handleScreenReady(Connection& conn, const ScreenReady& ready);
    void refusePlayer(Connection& conn, RefusalReason reason, const std::string& why);
    void checkAllReady();
    void freeSlotOf(NetObject& object);

    engine::App& app_;
    NodeSettings settings_;
    NodeEvents events_;
    LobbySettings lobby_;
    std::unique_ptr<Resolver> resolver_;
    std::unique_ptr<EnetTransport> transport_;
    int screenListener_ = -1;

    Role role_ = Role::Off;
    bool connected_ = false;
    double connectStarted_ = 0.0;
    std::uint16_t port_ = 0;
    std::string hostAddress_;

    /// Host: its connections by id, its own client's (0) among them.
    std::map<ConnectionId, Connection> serverConnections_;
    std::map<int, ConnectionId> connectionOfPeer_;
    ConnectionId nextConnection_ = 1;
    /// This node's client's connection to the host (id kServerConnection).
    Connection toServer_;
    ErrorCode clientError_ = ErrorCode::Ok;
    /// The last errors of connections that are gone.
    std::map<ConnectionId, ErrorCode> lastErrors_;
    int nextController_ = 0;

    std::map<NetId, NetObject*> objects_;
    NetId nextNetId_ = 1;
    std::map<std::uint32_t, Spawner> spawners_;
    std::map<HandlerKey, std::function<bool(MessageReader&)>> handlers_;
    std::vector<LobbyEntry*> slots_;
    std::vector<std::function<void()>> queued_;
    bool pumping_ = false;
};

} // namespace netlayer
