// EnetTransport: the one wrapper of ENet. One host socket (listening, or a client's), peers by
// small integer ids, channel 0 reliable and ordered, one packet per send. ENet's library-wide
// start-up is shared by every transport in the process and counted, so several nodes can live
// side by side.
#pragma once

#include "resolver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace netlayer {

struct TransportEvent {
    enum class Kind { Connected, Disconnected, Received };
    Kind kind = Kind::Received;
    int peer = 0;
    std::vector<std::uint8_t> data;
};

class EnetTransport {
public:
    /// Packets larger than this are refused by ENet on receipt.
    explicit EnetTransport(std::size_t maxPacketSize);
    ~EnetTransport();
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    /// Listens on `bind`:`port` (port 0: a free one) for up to `maxPeers`. Empty on success,
    /// else why not.
    std::string listen(const Ipv4& bind, std::uint16_t port, std::size_t maxPeers);
    /// Opens a client socket and starts connecting; the peer id, or -1 with `error` set.
    int connect(const Ipv4& address, std::uint16_t port, std::string& error);
    /// The port the listening socket is bound to.
    std::uint16_t boundPort() const;
    bool open() const;

    void send(int peer, std::span<const std::uint8_t> bytes);
    /// Closes the connection once what is queued for it has gone out; no event follows.
    void disconnect(int peer);
    /// Forgets a peer at once (a connect attempt given up); no event follows.
    void reset(int peer);
    /// Exchanges traffic and appends what happened since the last call.
    void service(std::vector<TransportEvent>& out);
    /// Sends what is queued now.
    void flush();
    /// Tells every peer at once and closes the socket.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace netlayer
