// A raw client that speaks the wire by hand (docs/wire.md): an ENet peer with none of the node's
// own checks, so a test can send a host what no honest node would, and read what comes back.
// Header-only: the test programs that include it link platform_netlayer.
#pragma once

#include "netlayer/enet_transport.h"
#include "netlayer/message_reader.h"
#include "netlayer/message_writer.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

using WireBytes = std::vector<std::uint8_t>;

/// One received message: its type and its body.
struct WireMessage {
    std::int16_t type = 0;
    WireBytes body;
};

struct RawClient {
    void connect(std::uint16_t port) {
        std::string why;
        peer = transport.connect({127, 0, 0, 1}, port, why);
        ASSERT_GE(peer, 0) << why;
    }
    /// Exchanges traffic; the messages received since are appended to `inbox`.
    void pump() {
        std::vector<netlayer::TransportEvent> events;
        transport.service(events);
        for (const netlayer::TransportEvent& e : events) {
            using Kind = netlayer::TransportEvent::Kind;
            connected = connected || e.kind == Kind::Connected;
            disconnected = disconnected || e.kind == Kind::Disconnected;
            if (e.kind == Kind::Received) {
                split(e.data);
            }
        }
        transport.flush();
    }
    void send(const WireBytes& bytes) { transport.send(peer, bytes); }

    netlayer::EnetTransport transport{1u << 20};
    int peer = -1;
    bool connected = false;
    bool disconnected = false;
    std::vector<WireMessage> inbox;

private:
    void split(const WireBytes& packet) {
        std::size_t at = 0;
        while (packet.size() - at >= netlayer::kHeaderSize) {
            const std::size_t size = packet[at] | (packet[at + 1] << 8);
            const auto type = static_cast<std::int16_t>(packet[at + 2] | (packet[at + 3] << 8));
            at += netlayer::kHeaderSize;
            if (size > packet.size() - at) {
                ADD_FAILURE() << "the host sent a message past its packet";
                return;
            }
            inbox.push_back({type, WireBytes(packet.begin() + at, packet.begin() + at + size)});
            at += size;
        }
    }
};

inline WireBytes framed(std::int16_t type,
                        const std::function<void(netlayer::MessageWriter&)>& body) {
    netlayer::MessageWriter w(type);
    body(w);
    EXPECT_TRUE(w.finish());
    return w.take();
}

/// A remote call's header (type 2 or 5) and its arguments.
inline WireBytes remoteCall(std::int16_t type, std::uint32_t callId, std::uint32_t object,
                            const std::function<void(netlayer::MessageWriter&)>& args = {}) {
    return framed(type, [&](netlayer::MessageWriter& w) {
        w.writePacked(callId);
        w.writePacked(object);
        if (args) {
            args(w);
        }
    });
}

} // namespace testing_support
