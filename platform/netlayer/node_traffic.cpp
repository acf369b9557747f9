// The node's traffic: the pump, the transport's events, each connection's waiting packets and
// their bounds, and sending.
#include "engine/app.h"
#include "node.h"

#include <fmt/format.h>

namespace netlayer {

namespace {

// Log lines about dropped messages per connection before they are only counted.
constexpr int kMaxDropLogs = 10;

} // namespace

void Node::queueEvent(std::function<void()> event) {
    queued_.push_back(std::move(event));
}

// The batch is moved out first because an event may call queueEvent, which would otherwise grow
// the vector being iterated. Whatever it adds runs in the next round, within the same call.
void Node::runQueued() {
    while (!queued_.empty()) {
        auto events = std::move(queued_);
        queued_.clear();
        for (auto& event : events) {
            event();
        }
    }
}

void Node::pump() {
    // Handlers and events run inside the pump, so one that calls pump again returns here instead
    // of working through the inboxes re-entrantly.
    if (pumping_) {
        return;
    }
    pumping_ = true;
    runQueued();
    std::vector<TransportEvent> events;
    transport_->service(events);
    for (TransportEvent& event : events) {
        handleTransportEvent(event);
    }
    checkConnectTimeout();
    if (isHost()) {
        // The ids are copied because a handler can change serverConnections_ during the loop;
        // sendBytes, for one, may insert kLocalConnection. processInbox looks each id up afresh.
        std::vector<ConnectionId> ids;
        for (const auto& [id, conn] : serverConnections_) {
            ids.push_back(id);
        }
        for (ConnectionId id : ids) {
            processInbox(id);
        }
    }
    // On a host this handles its own client's side. Coming after the server's inboxes, it can
    // handle what they just sent locally in the same pump, while the client's answers wait for the
    // next one.
    if (role_ != Role::Off) {
        processInbox(kServerConnection);
    }
    runQueued();
    // Reaping waits until handlers and events have returned, since they may still hold references
    // to a connection. Dirty state goes out afterwards, so it includes the changes they made in
    // this pump.
    reapClosed();
    if (isHost()) {
        flushDirty();
    }
    transport_->flush();
    pumping_ = false;
}

void Node::handleTransportEvent(TransportEvent& event) {
    using Kind = TransportEvent::Kind;
    if (isHost()) {
        if (event.kind == Kind::Connected) {
            const ConnectionId id = nextConnection_++;
            Connection& conn = serverConnections_[id];
            conn.id = id;
            conn.peer = event.peer;
            connectionOfPeer_[event.peer] = id;
            app_.log().infof("Connection {} opened.", id);
            spawnKnownTo(conn);
            if (events_.serverConnected) {
                events_.serverConnected(id);
            }
            return;
        }
        auto it = connectionOfPeer_.find(event.peer);
        if (it == connectionOfPeer_.end()) {
            return;
        }
        Connection* conn = connection(it->second);
        if (conn == nullptr) {
            return;
        }
        if (event.kind == Kind::Disconnected) {
            // Without a peer sendBytes has no transport route, and packets still in the inbox go
            // unhandled because processInbox stops at a closed connection.
            conn->peer = -1;
            connectionOfPeer_.erase(it);
            conn->closed = true;
            return; // reaped at the end of the pump
        }
        receive(*conn, std::move(event.data));
        return;
    }
    if (role_ != Role::Client || event.peer != toServer_.peer) {
        return;
    }
    switch (event.kind) {
    case Kind::Connected:
        connected_ = true;
        app_.log().infof("Connected to {}:{}.", hostAddress_, port_);
        if (events_.clientConnected) {
            events_.clientConnected(kServerConnection);
        }
        // The role is tested again because the clientConnected callback may have changed it.
        if (role_ == Role::Client && settings_.autoAddPlayer) {
            addLocalPlayer();
        }
        break;
    case Kind::Disconnected:
        toServer_.peer = -1;
        // connected_ separates losing a running session from a connection attempt that never
        // succeeded.
        if (connected_) {
            loseHost();
        } else {
            failClient(ErrorCode::Timeout, "the host did not answer");
        }
        break;
    case Kind::Received:
        receive(toServer_, std::move(event.data));
        break;
    }
}

void Node::receive(Connection& conn, std::vector<std::uint8_t> packet) {
    if (conn.closed) {
        return;
    }
    // Testing before the push keeps the inbox within the limit: with a limit of 100, the 101st
    // waiting packet closes the connection and is discarded.
    if (conn.inbox.size() >= settings_.maxQueuedPackets) {
        app_.log().errorf("Connection {} floods ({} messages waiting): closed.", conn.id,
                          conn.inbox.size());
        closeConnection(conn, ErrorCode::BadMessage);
        return;
    }
    conn.inbox.push_back(std::move(packet));
}

void Node::checkConnectTimeout() {
    if (role_ != Role::Client || connected_ || toServer_.peer < 0) {
        return;
    }
    if (app_.clock().unscaledTime() - connectStarted_ >= settings_.connectTimeout) {
        transport_->reset(toServer_.peer);
        toServer_.peer = -1;
        failClient(ErrorCode::Timeout, "the host did not answer in time");
    }
}

void Node::processInbox(ConnectionId id) {
    for (std::size_t handled = 0; handled < settings_.messagesPerPump; ++handled) {
        // Looked up for every packet, since handling the previous one may have closed or removed
        // the connection. The budget counts packets, not the messages inside them: with 10 per
        // pump, 25 waiting packets take three pumps.
        Connection* conn = connection(id);
        if (conn == nullptr || conn->closed || conn->inbox.empty()) {
            return;
        }
        std::vector<std::uint8_t> packet = std::move(conn->inbox.front());
        conn->inbox.pop_front();
        handlePacket(id, packet);
    }
}

void Node::handlePacket(ConnectionId id, std::span<const std::uint8_t> packet) {
    const SplitPacket split = splitPacket(packet);
    for (const RawMessage& raw : split.messages) {
        Connection* conn = connection(id);
        if (conn == nullptr || conn->closed) {
            return;
        }
        const Message message = decodeMessage(raw);
        if (const auto* bad = std::get_if<MalformedMessage>(&message)) {
            malformed(*conn, bad->why);
        } else if (id == kServerConnection) {
            handleClientMessage(*conn, message);
        } else {
            handleServerMessage(*conn, message);
        }
    }
    // The messages split off before the failure have been handled by now; the broken rest counts
    // as one malformed message.
    if (!split.failure.empty()) {
        if (Connection* conn = connection(id); conn != nullptr && !conn->closed) {
            malformed(*conn, split.failure);
        }
    }
}

void Node::malformed(Connection& conn, const std::string& why) {
    ++conn.malformed;
    if (conn.malformed == 1) {
        app_.log().errorf("Connection {}: a malformed message was dropped ({}); further ones are "
                          "counted, not logged.",
                          conn.id, why);
    }
    // With a limit of 3, the first is logged, the second only counted and the third closes the
    // connection.
    if (conn.malformed >= settings_.maxMalformed) {
        app_.log().errorf("Connection {} closed after {} malformed messages.", conn.id,
                          conn.malformed);
        closeConnection(conn, ErrorCode::BadMessage);
    }
}

void Node::dropped(Connection& conn, engine::LogLevel level, const std::string& text) {
    if (conn.dropLogs >= kMaxDropLogs) {
        return;
    }
    ++conn.dropLogs;
    app_.log().write(level, text);
    // The tenth line is followed by this notice; the eleventh call writes nothing.
    if (conn.dropLogs == kMaxDropLogs) {
        app_.log().warningf("Connection {}: further dropped messages are not logged.", conn.id);
    }
}

// A host reaches its own client without the transport: bytes for kLocalConnection go to the inbox
// of toServer_, and bytes for kServerConnection to the local connection's. They are queued, not
// handled here, so a send does not recurse into a handler. With no route the bytes are dropped
// silently.
void Node::sendBytes(Connection& conn, std::vector<std::uint8_t> bytes) {
    if (conn.closed) {
        return;
    }
    if (conn.peer >= 0) {
        transport_->send(conn.peer, bytes);
    } else if (conn.id == kLocalConnection && isHost()) {
        toServer_.inbox.push_back(std::move(bytes));
    } else if (conn.id == kServerConnection && isHost()) {
        serverConnections_[kLocalConnection].inbox.push_back(std::move(bytes));
    }
}

void Node::sendMessageTo(Connection& conn, MessageWriter& message) {
    if (!message.finish()) {
        app_.log().errorf("A message of {} bytes is too long for the wire: not sent.",
                          message.bytes().size());
        return;
    }
    sendBytes(conn, message.bytes());
}

void Node::sendCustom(ConnectionId to, std::int16_t type, MessageWriter& message) {
    // Type 47 is refused and 48 passes, so a custom message cannot be taken for one of the layer's
    // own.
    if (type < kFirstCustomMessage) {
        app_.log().errorf("Message type {} is the layer's own: a custom message is {} or more.",
                          type, kFirstCustomMessage);
        return;
    }
    Connection* conn = connection(to);
    if (conn == nullptr || conn->closed) {
        app_.log().warningf("Message {} not sent: there is no connection {}.", type, to);
        return;
    }
    sendMessageTo(*conn, message);
}

} // namespace netlayer
