/*
 * Runs one ENet host at a time and gives its peers integer ids. Both listen and connect close
 * whatever was open before making a new host; connect registers its outgoing peer at once, while
 * an incoming peer gets its id when service sees it arrive. An id is kept in two places, the peers
 * map and the ENet peer's data pointer, and a null data pointer marks a peer that has no id.
 * service relies on that to drop events of peers already forgotten.
 */
#include "enet_transport.h"

#include <cstring>
#include <enet/enet.h>
#include <map>
#include <mutex>

namespace netlayer {

namespace {

// ENet's start-up is process-wide by its nature; counted so that each transport may come and go.
std::mutex libraryMutex;
// Guarded by libraryMutex; counts the transports whose acquireLibrary succeeded.
int libraryUsers = 0;

// Only the first user starts ENet. A failed start leaves the count at 0, so the next transport
// tries again.
bool acquireLibrary() {
    std::lock_guard lock(libraryMutex);
    if (libraryUsers == 0 && enet_initialize() != 0) {
        return false;
    }
    ++libraryUsers;
    return true;
}

// Call once for each successful acquireLibrary: an extra call would take the count to -1, and the
// next acquire would then skip enet_initialize.
void releaseLibrary() {
    std::lock_guard lock(libraryMutex);
    if (--libraryUsers == 0) {
        enet_deinitialize();
    }
}

ENetAddress toEnet(const Ipv4& ip, std::uint16_t port) {
    ENetAddress address{};
    // ENet holds the host in network byte order, so the four bytes are copied without swapping;
    // the port stays in host order.
    std::memcpy(&address.host, ip.data(), 4);
    address.port = port;
    return address;
}

} // namespace

struct EnetTransport::Impl {
    std::size_t maxPacketSize = 0;
    bool library = false;
    ENetHost* host = nullptr;
    std::map<int, ENetPeer*> peers;
    int nextPeer = 1;

    // Ids start at 1, so a stored id is never a null pointer. close does not restart the count, so
    // an id from an earlier host is not handed out again.
    int adopt(ENetPeer* peer) {
        const int id = nextPeer++;
        peers[id] = peer;
        peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
        return id;
    }
    static int idOf(const ENetPeer* peer) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data));
    }
    ENetPeer* peer(int id) const {
        auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }
    // The data pointer must be cleared too: ENet reuses its peer slots, and a later connection in
    // this one would otherwise be taken for the old id.
    void forget(int id) {
        if (ENetPeer* p = peer(id)) {
            p->data = nullptr;
        }
        peers.erase(id);
    }
    bool create(const ENetAddress* bind, std::size_t maxPeers) {
        host = enet_host_create(bind, maxPeers, 1, 0, 0);
        if (host != nullptr) {
            // Set after creation because enet_host_create fills in ENet's own default limit.
            host->maximumPacketSize = maxPacketSize;
        }
        return host != nullptr;
    }
};

EnetTransport::EnetTransport(std::size_t maxPacketSize) : impl_(std::make_unique<Impl>()) {
    impl_->maxPacketSize = maxPacketSize;
    impl_->library = acquireLibrary();
}

EnetTransport::~EnetTransport() {
    // The host has to be gone before releaseLibrary, which may shut ENet down.
    close();
    if (impl_->library) {
        releaseLibrary();
    }
}

std::string EnetTransport::listen(const Ipv4& bind, std::uint16_t port, std::size_t maxPeers) {
    close();
    if (!impl_->library) {
        return "the network library did not start";
    }
    const ENetAddress address = toEnet(bind, port);
    if (!impl_->create(&address, maxPeers)) {
        return "cannot listen on that port";
    }
    return {};
}

int EnetTransport::connect(const Ipv4& address, std::uint16_t port, std::string& error) {
    close();
    if (!impl_->library) {
        error = "the network library did not start";
        return -1;
    }
    if (!impl_->create(nullptr, 1)) {
        error = "cannot open a socket";
        return -1;
    }
    const ENetAddress to = toEnet(address, port);
    // This only starts the handshake; service completes it and reports Connected with the same id
    // that is returned here.
    ENetPeer* peer = enet_host_connect(impl_->host, &to, 1, 0);
    if (peer == nullptr) {
        error = "cannot start connecting";
        return -1;
    }
    return impl_->adopt(peer);
}

std::uint16_t EnetTransport::boundPort() const {
    return impl_->host == nullptr ? 0 : impl_->host->address.port;
}

bool EnetTransport::open() const {
    return impl_->host != nullptr;
}

void EnetTransport::send(int peer, std::span<const std::uint8_t> bytes) {
    ENetPeer* p = impl_->peer(peer);
    if (p == nullptr) {
        return;
    }
    // ENet copies the bytes, so the caller's span need not outlive the call. A successful send
    // hands the packet to ENet; after a failed one it is still ours to destroy.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(p, 0, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void EnetTransport::disconnect(int peer) {
    if (ENetPeer* p = impl_->peer(peer)) {
        enet_peer_disconnect_later(p, 0);
        impl_->forget(peer);
    }
}

void EnetTransport::reset(int peer) {
    if (ENetPeer* p = impl_->peer(peer)) {
        impl_->forget(peer);
        enet_peer_reset(p);
    }
}

void EnetTransport::service(std::vector<TransportEvent>& out) {
    if (impl_->host == nullptr) {
        return;
    }
    ENetEvent event;
    // A timeout of 0 never waits: the loop drains what is ready and returns.
    while (impl_->host != nullptr && enet_host_service(impl_->host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            // A client's own peer was adopted when it started connecting.
            const int id =
                event.peer->data != nullptr ? Impl::idOf(event.peer) : impl_->adopt(event.peer);
            out.push_back({TransportEvent::Kind::Connected, id, {}});
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer->data != nullptr) {
                const int id = Impl::idOf(event.peer);
                // Forgotten before the caller learns of it, so a send to this id from then on does
                // nothing.
                impl_->forget(id);
                out.push_back({TransportEvent::Kind::Disconnected, id, {}});
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer->data != nullptr) {
                out.push_back(
                    {TransportEvent::Kind::Received, Impl::idOf(event.peer),
                     std::vector<std::uint8_t>(event.packet->data,
                                               event.packet->data + event.packet->dataLength)});
            }
            // A received packet belongs to us, so it is freed even when its peer was forgotten;
            // the event holds its own copy of the bytes.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void EnetTransport::flush() {
    if (impl_->host != nullptr) {
        enet_host_flush(impl_->host);
    }
}

void EnetTransport::close() {
    if (impl_->host == nullptr) {
        return;
    }
    for (auto& [id, peer] : impl_->peers) {
        peer->data = nullptr;
        // Notifies the peer and resets it without raising an event, so the caller gets no
        // Disconnected for peers dropped here.
        enet_peer_disconnect_now(peer, 0);
    }
    impl_->peers.clear();
    enet_host_flush(impl_->host);
    enet_host_destroy(impl_->host);
    // Makes open() false and a second close harmless, as when the destructor follows an explicit
    // close.
    impl_->host = nullptr;
}

} // namespace netlayer
