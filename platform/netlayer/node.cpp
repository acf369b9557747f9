// The node's roles (hosting, a client, stopping) and its connections.
#include "node.h"

#include "engine/app.h"
#include "engine/screens.h"

#include <fmt/format.h>

namespace netlayer {

namespace {

// Room for one whole message and a little over: a larger packet is refused by the transport.
constexpr std::size_t kMaxPacket = kHeaderSize + kMaxBodySize + 64;

std::string addressText(const Ipv4& ip) {
    return fmt::format("{}.{}.{}.{}", ip[0], ip[1], ip[2], ip[3]);
}

} // namespace

Node::Node(engine::App& app, NodeSettings settings)
    : app_(app), settings_(settings), resolver_(std::make_unique<SystemResolver>()),
      transport_(std::make_unique<EnetTransport>(kMaxPacket)) {
    toServer_.id = kServerConnection;
    toServer_.closed = true;
    screenListener_ = app_.screens().addChangeListener([this](const std::string& screen) {
        // The listener hears every screen change, but only the screen the host asked for is
        // answered, and once. A change to another screen leaves the request pending.
        if (role_ != Role::Off && !toServer_.pendingScreen.empty() &&
            toServer_.pendingScreen == screen) {
            toServer_.pendingScreen.clear();
            MessageWriter m(MessageType::ScreenReady);
            m.writeString(screen);
            sendMessageTo(toServer_, m);
        }
        if (events_.screenChanged) {
            events_.screenChanged(screen);
        }
    });
}

Node::~Node() {
    // The listener captures this node, so it is removed before anything is torn down. Unlike
    // stop(), the destructor detaches the objects without calling onNetworkDestroy().
    app_.screens().removeChangeListener(screenListener_);
    transport_->close();
    for (auto& [id, object] : objects_) {
        detach(*object);
    }
}

Node& Node::of(engine::App& app) {
    if (Node* node = app.provided<Node>()) {
        return *node;
    }
    auto node = std::make_shared<Node>(app);
    app.provide(node);
    // The pump captures a plain pointer, so the App's provided copy must keep the node alive for
    // as long as the pump is set.
    app.setNetworkPump([n = node.get()] { n->pump(); });
    return *node;
}

// --- Roles ---

bool Node::startHost(std::uint16_t port) {
    if (role_ != Role::Off) {
        app_.log().error("Cannot host: this node is already running.");
        clientError_ = ErrorCode::UsageError;
        return false;
    }
    if (std::string why = transport_->listen(settings_.bindAddress, port, settings_.maxConnections);
        !why.empty()) {
        app_.log().errorf("Cannot host on port {}: {}.", port, why);
        clientError_ = ErrorCode::NoResources;
        return false;
    }
    role_ = Role::Host;
    // Keeps the port really bound. After a start with port 0, a later startHost() without an
    // argument asks for that same port unless setPort() changes it.
    port_ = transport_->boundPort();
    clientError_ = ErrorCode::Ok;
    connected_ = true;
    nextController_ = 0;
    Connection& local = serverConnections_[kLocalConnection];
    local = Connection{};
    local.id = kLocalConnection;
    toServer_ = Connection{};
    toServer_.id = kServerConnection;
    app_.log().infof("Hosting on port {}.", port_);
    queueEvent([this] {
        if (events_.hostStarted) {
            events_.hostStarted();
        }
    });
    // The host's own client connects through memory, as a remote one would through the socket.
    queueEvent([this] {
        // The node may have stopped before this runs, and each callback below may call stop() too,
        // so the role is tested again before each step.
        if (!isHost()) {
            return;
        }
        if (events_.serverConnected) {
            events_.serverConnected(kLocalConnection);
        }
        if (isHost() && events_.clientConnected) {
            events_.clientConnected(kServerConnection);
        }
        if (isHost() && settings_.autoAddPlayer) {
            addLocalPlayer();
        }
    });
    return true;
}

void Node::startClient(const std::string& host, std::uint16_t port) {
    if (role_ != Role::Off) {
        app_.log().error("Cannot connect: this node is already running.");
        // Reported by the event alone: failClient() would stop the node that is already running.
        queueEvent([this] {
            if (events_.clientError) {
                events_.clientError(kServerConnection, ErrorCode::UsageError);
            }
        });
        return;
    }
    role_ = Role::Client;
    connected_ = false;
    hostAddress_ = host;
    port_ = port;
    clientError_ = ErrorCode::Ok;
    nextController_ = 0;
    toServer_ = Connection{};
    toServer_.id = kServerConnection;
    connectStarted_ = app_.clock().unscaledTime();
    const std::optional<Ipv4> address = resolver_->resolve(host);
    if (!address) {
        // Queued so that the caller hears of the failure through clientError, as with other
        // outcomes, rather than from inside this call. The role is already Client, and
        // failClient() turns it off again.
        queueEvent([this, host] {
            failClient(ErrorCode::NameNotResolved, fmt::format("{} does not resolve", host));
        });
        return;
    }
    std::string why;
    toServer_.peer = transport_->connect(*address, port, why);
    if (toServer_.peer < 0) {
        queueEvent([this, why] { failClient(ErrorCode::NoResources, why); });
        return;
    }
    app_.log().infof("Connecting to {}:{}.", addressText(*address), port);
}

void Node::stop() {
    if (role_ == Role::Off) {
        return;
    }
    app_.log().info(isHost() ? "Stopped hosting." : "Stopped the client.");
    // Turned off first, so the onNetworkDestroy() callbacks at the end meet a stopped node and a
    // nested stop() returns at once.
    role_ = Role::Off;
    connected_ = false;
    transport_->close();
    for (auto& [id, conn] : serverConnections_) {
        // Saved before the map is cleared, so lastError() can still answer for these ids.
        lastErrors_[id] = conn.lastError;
    }
    serverConnections_.clear();
    connectionOfPeer_.clear();
    const ErrorCode kept = toServer_.lastError;
    toServer_ = Connection{};
    toServer_.id = kServerConnection;
    toServer_.closed = true;
    toServer_.lastError = kept;
    // Handlers last for one run and have to be set again after the next start.
    handlers_.clear();
    slots_.clear();
    forgetAll();
}

void Node::forgetAll() {
    // The pointers are copied out so that the registry can be emptied before the first callback,
    // which then finds no object in it, for example through localPlayers().
    std::vector<NetObject*> all;
    for (auto& [id, object] : objects_) {
        all.push_back(object);
    }
    objects_.clear();
    for (NetObject* object : all) {
        detach(*object);
    }
    // Each may destroy itself (and so no other): told one by one, after the registry is empty.
    for (NetObject* object : all) {
        object->onNetworkDestroy();
    }
}

void Node::failClient(ErrorCode code, const std::string& why) {
    app_.log().warningf("Connection to {}:{} failed: {}.", hostAddress_, port_, why);
    // Set before stop(), which carries this one field over into the fresh toServer_. The event
    // comes after stop(), when the role is Off, so its handler may start the node again.
    toServer_.lastError = code;
    clientError_ = code;
    stop();
    if (events_.clientError) {
        events_.clientError(kServerConnection, code);
    }
}

void Node::loseHost() {
    app_.log().infof("The host {}:{} ended the connection.", hostAddress_, port_);
    stop();
    if (events_.clientDisconnected) {
        events_.clientDisconnected(kServerConnection);
    }
}

// --- Connections ---

Node::Connection* Node::connection(ConnectionId id) {
    // The pointer is good only until the entry is erased or stop() clears the map. Callers that
    // run callbacks in between must look it up again.
    if (id == kServerConnection) {
        return role_ == Role::Off ? nullptr : &toServer_;
    }
    auto it = serverConnections_.find(id);
    return it == serverConnections_.end() ? nullptr : &it->second;
}

const Node::Connection* Node::connection(ConnectionId id) const {
    return const_cast<Node*>(this)->connection(id);
}

std::vector<ConnectionId> Node::connections() const {
    std::vector<ConnectionId> out;
    for (const auto& [id, conn] : serverConnections_) {
        if (!conn.closed) {
            out.push_back(id);
        }
    }
    return out;
}

ErrorCode Node::lastError(ConnectionId id) const {
    if (id == kServerConnection) {
        return clientError_;
    }
    if (const Connection* conn = connection(id)) {
        return conn->lastError;
    }
    // Connections that are gone answer from the saved errors, and an id that was never seen gives
    // Ok.
    auto it = lastErrors_.find(id);
    return it == lastErrors_.end() ? ErrorCode::Ok : it->second;
}

void Node::disconnect(ConnectionId id) {
    if (id == kServerConnection) {
        if (role_ == Role::Client) {
            stop();
        }
        return;
    }
    // The host's own client cannot be closed this way; it goes with stop().
    if (Connection* conn = connection(id); conn != nullptr && id != kLocalConnection) {
        closeConnection(*conn, ErrorCode::Ok);
        // During pump() the entry is only marked closed, so references to it further up the call
        // stay valid until a later reapClosed().
        if (!pumping_) {
            reapClosed();
        }
    }
}

std::vector<PlayerRef> Node::players(ConnectionId id) const {
    const Connection* conn = connection(id);
    return conn == nullptr ? std::vector<PlayerRef>{} : conn->players;
}

std::vector<PlayerRef> Node::localPlayers() const {
    std::vector<PlayerRef> out;
    // The result is ordered by net id, the key of objects_, and not by controller id.
    for (const auto& [id, object] : objects_) {
        if (object->controllerId_ >= 0) {
            out.push_back({object->controllerId_, object});
        }
    }
    return out;
}

void Node::closeConnection(Connection& conn, ErrorCode code) {
    // On a client, closing the connection to the host ends the whole role. On the host, the
    // in-memory side has nothing to close.
    if (conn.id == kServerConnection) {
        if (role_ == Role::Client) {
            failClient(code, "the host sent what cannot be read");
        }
        return;
    }
    // The first close decides the error: a connection closed with BadMessage keeps it when a later
    // call passes Ok.
    if (conn.closed) {
        return;
    }
    conn.closed = true;
    conn.lastError = code;
    // Packets still waiting are discarded, but the entry stays in the map until reapClosed() drops
    // it.
    conn.inbox.clear();
    if (conn.peer >= 0) {
        transport_->disconnect(conn.peer);
    }
}

void Node::reapClosed() {
    // The ids are collected first, because dropConnection() erases from the map and its callbacks
    // may change it further.
    std::vector<ConnectionId> closed;
    for (const auto& [id, conn] : serverConnections_) {
        if (conn.closed) {
            closed.push_back(id);
        }
    }
    for (ConnectionId id : closed) {
        dropConnection(id);
    }
}

void Node::dropConnection(ConnectionId id) {
    Connection* conn = connection(id);
    if (conn == nullptr || id == kServerConnection) {
        return;
    }
    destroyPlayersOf(id);
    // Destroying the players can run code that stops the node or drops this connection, so the
    // earlier pointer may be stale.
    conn = connection(id);
    if (conn == nullptr) {
        return;
    }
    // Copied while the entry still exists; the erase below destroys it.
    lastErrors_[id] = conn->lastError;
    connectionOfPeer_.erase(conn->peer);
    std::erase_if(handlers_, [id](const auto& h) { return h.first.on == id; });
    serverConnections_.erase(id);
    app_.log().infof("Connection {} dropped.", id);
    // Told last, when connections() no longer lists the id but lastError() still knows why it
    // ended.
    if (events_.serverDisconnected) {
        events_.serverDisconnected(id);
    }
}

} // namespace netlayer
