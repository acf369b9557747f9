// A raw client that speaks the wire by hand sends what an honest node never would. The host
// stays up, runs none of it, logs it within bounds, and the honest players' lobby goes on.
#include "engine/screens.h"
#include "net_fixture.h"
#include "raw_wire_client.h"

#include <gtest/gtest.h>

namespace {

using namespace netlayer;
using nettest::Peer;
using nettest::TestEntry;
using Bytes = testing_support::WireBytes;
using testing_support::framed;
using testing_support::RawClient;
using testing_support::remoteCall;

Bytes nameChange(NetId object, const std::string& name) {
    return remoteCall(5, nettest::kCmdNameChanged.id, object,
                      [&](MessageWriter& w) { w.writeString(name); });
}

class HostilePeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.node().startHost(0));
        honest.node().startClient("127.0.0.1", host.node().port());
        ASSERT_TRUE(nettest::stepUntil(all, [&] {
            return honest.localEntry() != nullptr && honest.liveEntries().size() == 2;
        }));
        hostEntry = host.localEntry()->netId();
    }
    bool stepWith(RawClient& raw, const std::function<bool()>& done, int rounds = 600) {
        for (int i = 0; i < rounds && !done(); ++i) {
            raw.pump();
            nettest::stepRounds(all, 1);
        }
        return done();
    }
    /// The honest lobby still works: a name change reaches the other node.
    void expectHonestLobbyGoesOn(const std::string& name) {
        honest.localEntry()->sendCommand(nettest::kCmdNameChanged, name);
        const NetId id = honest.localEntry()->netId();
        ASSERT_TRUE(nettest::stepUntil(
            all, [&] { return host.entry(id) != nullptr && host.entry(id)->name.get() == name; }));
    }

    Peer host{"host"};
    Peer honest{"honest"};
    std::vector<Peer*> all{&host, &honest};
    NetId hostEntry = 0;
};

TEST_F(HostilePeer, RefusesWhatItMustNotRunAndClosesAfterThreeMalformedMessages) {
    RawClient raw;
    raw.connect(host.node().port());
    ASSERT_TRUE(stepWith(raw, [&] { return host.node().connections().size() == 3; }));
    const ConnectionId rawId = host.node().connections().back();
    raw.send(framed(37, [](MessageWriter& w) { w.writePacked(0); })); // joins as a player
    ASSERT_TRUE(stepWith(raw, [&] { return host.node().players(rawId).size() == 1; }));

    // Refused and dropped, but not malformed: the connection stays.
    raw.send(nameChange(hostEntry, "MALLORY"));
    raw.send(remoteCall(2, nettest::kRpcUpdateCountdown.id, hostEntry,
                        [](MessageWriter& w) { w.writePacked(1); }));
    raw.send(remoteCall(5, 0x12345678, hostEntry));
    raw.send(remoteCall(5, nettest::kCmdNameChanged.id, 9999));
    raw.send(framed(7, [](MessageWriter&) {}));
    raw.send(framed(43, [&](MessageWriter& w) {
        w.writePacked(hostEntry);
        w.writeBool(true);
    }));
    ASSERT_TRUE(stepWith(raw, [&] { return host.logged("message type 7"); }));
    EXPECT_TRUE(host.logged("Command CmdNameChanged refused: connection 2 does not own object 1."));
    EXPECT_TRUE(host.logged("RPC RpcUpdateCountdown called on server."));
    EXPECT_TRUE(host.logged("unknown call id 0x12345678"));
    EXPECT_TRUE(host.logged("unknown object 9999"));
    EXPECT_TRUE(host.logged("ready request for object 1, not its lobby entry"));
    EXPECT_TRUE(host.localEntry()->namesAsked.empty());
    EXPECT_TRUE(host.localEntry()->countdowns.empty());
    EXPECT_FALSE(host.localEntry()->readyToBegin());
    EXPECT_EQ(host.node().lastError(rawId), ErrorCode::Ok);

    // Malformed: a size past the packet, a count past the message, a string over 256 bytes.
    const NetId rawEntry = host.node().players(rawId)[0].object->netId();
    Bytes truncated = nameChange(rawEntry, "EVE");
    truncated.resize(truncated.size() - 2);
    raw.send(truncated);
    raw.send(remoteCall(5, nettest::kCmdNameChanged.id, rawEntry,
                        [](MessageWriter& w) { w.writePacked(100000); }));
    raw.send(nameChange(rawEntry, std::string(60000, 'A')));
    ASSERT_TRUE(stepWith(raw, [&] { return raw.disconnected; }));
    EXPECT_EQ(host.countLogged("a malformed message was dropped"), 1) << "logged once";
    EXPECT_TRUE(host.logged("Connection 2 closed after 3 malformed messages."));
    EXPECT_EQ(host.node().lastError(rawId), ErrorCode::BadMessage);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return host.node().connections().size() == 2; }));
    EXPECT_EQ(host.node().numPlayers(), 2) << "the closed connection's entry is gone";
    for (TestEntry* e : host.liveEntries()) {
        EXPECT_TRUE(e->namesAsked.empty()) << "nothing the raw client sent ran";
    }
    expectHonestLobbyGoesOn("ANNA");
}

TEST_F(HostilePeer, APacketPastTheSizeLimitIsNotTakenAndTheHostStaysUp) {
    RawClient raw;
    raw.connect(host.node().port());
    ASSERT_TRUE(stepWith(raw, [&] { return host.node().connections().size() == 3; }));
    // A 100 000-byte string cannot even be framed: its packet is past what the host takes.
    Bytes huge = framed(5, [&](MessageWriter& w) {
        w.writePacked(nettest::kCmdNameChanged.id);
        w.writePacked(hostEntry);
    });
    MessageWriter text;
    text.writeString(std::string(100000, 'A'));
    huge.insert(huge.end(), text.bytes().begin(), text.bytes().end());
    raw.send(huge);
    for (int i = 0; i < 60; ++i) {
        raw.pump();
        nettest::stepRounds(all, 1);
    }
    EXPECT_TRUE(host.localEntry()->namesAsked.empty());
    expectHonestLobbyGoesOn("BOB");
}

TEST_F(HostilePeer, AFloodIsBoundedInWorkAndInLogLines) {
    RawClient raw;
    raw.connect(host.node().port());
    ASSERT_TRUE(stepWith(raw, [&] { return host.node().connections().size() == 3; }));
    const ConnectionId rawId = host.node().connections().back();
    const Bytes refused = nameChange(hostEntry, "FLOOD");
    for (int i = 0; i < 10000; ++i) {
        raw.send(refused);
    }
    for (int i = 0; i < 300 && !raw.disconnected; ++i) {
        raw.pump();
        nettest::stepRounds(all, 1);
    }
    EXPECT_TRUE(host.localEntry()->namesAsked.empty());
    EXPECT_LE(host.countLogged("does not own object"), 10);
    EXPECT_TRUE(host.logged("Connection 2: further dropped messages are not logged."));
    // More waiting than a connection may queue is a flood and closes it; how many arrive
    // between two pumps is the transport's affair, so a flood taken in time is no failure.
    if (raw.disconnected) {
        EXPECT_TRUE(host.logged("Connection 2 floods"));
        EXPECT_EQ(host.node().lastError(rawId), ErrorCode::BadMessage);
    }
    expectHonestLobbyGoesOn("CAROL");
}

} // namespace

namespace {

// The other way round: a hand-made host sends a client what no honest host would.
TEST(HostileHost, AClientDropsBadStatesAndLeavesAHostThatKeepsSendingThem) {
    EnetTransport raw(1u << 20);
    ASSERT_EQ(raw.listen({127, 0, 0, 1}, 0, 2), "");
    Peer client("client");
    std::vector<ErrorCode> errors;
    client.node().events().clientError = [&](ConnectionId, ErrorCode e) { errors.push_back(e); };
    client.node().startClient("127.0.0.1", raw.boundPort());
    int peer = -1;
    const auto pumpRaw = [&] {
        std::vector<TransportEvent> events;
        raw.service(events);
        for (const TransportEvent& e : events) {
            if (e.kind == TransportEvent::Kind::Connected) {
                peer = e.peer;
            }
        }
        raw.flush();
    };
    for (int i = 0; i < 200 && (peer < 0 || !client.node().isConnected()); ++i) {
        pumpRaw();
        nettest::stepRounds({&client}, 1);
    }
    ASSERT_TRUE(client.node().isConnected());

    // A whole entry, then a command sent to the client through it.
    raw.send(peer, framed(3, [](MessageWriter& w) {
                 w.writePacked(6);
                 w.writePacked(nettest::kEntryKind);
                 w.writePackedSigned(-1);
                 // The test entry's values: name, colour, score.
                 writeValues(w, std::uint32_t{1}, std::uint8_t{0}, false, std::string("ANNA"),
                             Color{}, std::int32_t{0});
             }));
    raw.send(peer, nameChange(6, "MALLORY"));
    for (int i = 0; i < 200 && !client.logged("Command CmdNameChanged called on client."); ++i) {
        pumpRaw();
        nettest::stepRounds({&client}, 1);
    }
    ASSERT_EQ(client.liveEntries().size(), 1u);
    EXPECT_EQ(client.liveEntries()[0]->name.get(), "ANNA");
    EXPECT_TRUE(client.liveEntries()[0]->namesAsked.empty());

    // A lobby entry whose state stops after its name: the mirror is made, then let go.
    raw.send(peer, framed(3, [](MessageWriter& w) {
                 w.writePacked(5);
                 w.writePacked(nettest::kEntryKind);
                 w.writePackedSigned(0);
                 w.writePacked(1);
                 w.writeByte(0);
                 w.writeBool(false);
                 w.writeString("BOB");
             }));
    raw.send(peer, framed(8, [](MessageWriter& w) { w.writePacked(5); }));
    raw.send(peer, framed(39, [](MessageWriter& w) { w.writeString(std::string(300, 'S')); }));
    raw.send(peer, framed(44, [](MessageWriter& w) {
                 w.writePacked(5);
                 w.writeByte(7);
             }));
    for (int i = 0; i < 200 && errors.empty(); ++i) {
        pumpRaw();
        nettest::stepRounds({&client}, 1);
    }
    ASSERT_EQ(client.entries.size(), 2u);
    EXPECT_TRUE(client.entries[1]->networkDestroyed);
    EXPECT_TRUE(client.entries[0]->networkDestroyed) << "the client stopped: every mirror goes";
    EXPECT_TRUE(client.logged("State of unknown object 5 dropped."));
    EXPECT_EQ(errors, (std::vector<ErrorCode>{ErrorCode::BadMessage})) << "after 3 malformed";
    EXPECT_FALSE(client.node().isClientActive());
    EXPECT_EQ(client.app.screens().current(), "") << "the overlong screen name was not loaded";
}

} // namespace
