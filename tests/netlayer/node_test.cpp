// A host and two clients in one process, each its own App, on 127.0.0.1.
#include "engine/screens.h"
#include "net_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace netlayer;
using nettest::Peer;
using nettest::TestEntry;

// The host is running before each test body, while the clients start only when a test says so. The
// order of joining matters, because connection ids and slots follow it.
class ThreeNodes : public ::testing::Test {
protected:
    void SetUp() override {
        // Leaves one place free when all three nodes have a player; tests that need other limits
        // change them after this.
        host.node().lobby().maxPlayers = 4;
        // Port 0 lets the system pick a free port, and join() reads the real number back from the
        // host.
        ASSERT_TRUE(host.node().startHost(0));
        ASSERT_NE(host.node().port(), 0);
    }

    // Returns once the client has its own entry. That does not yet mean the other nodes mirror it,
    // so tests wait on everyNodeHas() as well.
    void join(Peer& client) {
        client.node().startClient("127.0.0.1", host.node().port());
        ASSERT_TRUE(nettest::stepUntil(all, [&] { return client.localEntry() != nullptr; }));
    }
    /// Every node holds `n` entries.
    bool everyNodeHas(std::size_t n) {
        // Only live entries are counted, so a removed one still kept in a peer's list does not
        // disturb the number.
        return host.liveEntries().size() == n && one.liveEntries().size() == n &&
               two.liveEntries().size() == n;
    }

    Peer host{"host"};
    Peer one{"one"};
    Peer two{"two"};
    // This order is also the stepping order, and the screen test relies on index 0 being the host.
    std::vector<Peer*> all{&host, &one, &two};
};

TEST_F(ThreeNodes, PlayersJoinIntoSlotsAndEveryNodeMirrorsEveryEntry) {
    // The host's own player has to be in before the clients, since the checks below expect it in
    // slot 0.
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return host.localEntry() != nullptr; }));
    join(one);
    join(two);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return everyNodeHas(3); }));

    EXPECT_EQ(host.node().numPlayers(), 3);
    // Connection 0 is the host's own client; one and two get 1 and 2 in joining order.
    EXPECT_EQ(host.node().connections(), (std::vector<ConnectionId>{0, 1, 2}));
    for (Peer* p : all) {
        ASSERT_EQ(p->node().localPlayers().size(), 1u);
        EXPECT_EQ(p->node().localPlayers()[0].controllerId, 0);
        for (TestEntry* e : p->liveEntries()) {
            EXPECT_TRUE(e->startedClient);
            // Of the nine entries seen across the three nodes, just three may have had the local
            // start: each node's own.
            EXPECT_EQ(e->startedLocal, e == p->localEntry());
            // Slots follow the joining order on every node.
            EXPECT_EQ(host.entry(e->netId())->slot(), e->slot());
        }
    }
    EXPECT_EQ(host.localEntry()->slot(), 0);
    EXPECT_EQ(host.entry(one.localEntry()->netId())->slot(), 1);
    EXPECT_EQ(host.entry(two.localEntry()->netId())->slot(), 2);
    EXPECT_EQ(host.entry(one.localEntry()->netId())->ownerConnection(), 1);
}

TEST_F(ThreeNodes, PlayersPastTheLobbysLimitsAreRefused) {
    // The host's own player and one's fill both places, so two finds none left.
    host.node().lobby().maxPlayers = 2;
    std::vector<RefusalReason> oneRefused;
    std::vector<RefusalReason> twoRefused;
    one.node().events().playerRefused = [&](RefusalReason r) { oneRefused.push_back(r); };
    two.node().events().playerRefused = [&](RefusalReason r) { twoRefused.push_back(r); };
    join(one);
    one.node().addLocalPlayer(); // a second player on a connection that may have one
    // join() would not do here, as it waits for an entry that two is not going to get.
    two.node().startClient("127.0.0.1", host.node().port());
    ASSERT_TRUE(
        nettest::stepUntil(all, [&] { return !oneRefused.empty() && !twoRefused.empty(); }));
    // Both vectors must hold exactly one reason, so a refusal reported twice would fail as well.
    EXPECT_EQ(oneRefused, (std::vector<RefusalReason>{RefusalReason::TooManyForConnection}));
    EXPECT_EQ(twoRefused, (std::vector<RefusalReason>{RefusalReason::LobbyFull}));
    EXPECT_EQ(host.node().numPlayers(), 2);
    EXPECT_EQ(two.localEntry(), nullptr);
    EXPECT_TRUE(two.node().isConnected()) << "a refused player keeps its connection";
}

TEST_F(ThreeNodes, FullStateOnFirstAppearanceThenDirtyValuesThroughTheirHooks) {
    join(one);
    // This is the host's copy of one's entry. Values are set here and flow out to the clients.
    TestEntry* ofOne = host.entry(one.localEntry()->netId());
    ofOne->name = std::string("ANNA");
    ofOne->score = 5;
    // The hook calls score.set itself, so a single record also shows that this inner set does not
    // run the hook again.
    EXPECT_EQ(ofOne->scoreHooks, (std::vector<std::int32_t>{5})) << "the host's hook runs once";
    // The bits follow the order of the synced members: name 1, color 2, score 4. Name and score
    // were set, which gives 5.
    EXPECT_EQ(ofOne->dirtyMask(), 1u | 4u);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return one.localEntry()->name.get() == "ANNA"; }));
    EXPECT_EQ(one.localEntry()->scoreHooks, (std::vector<std::int32_t>{5}));

    // A late joiner gets the values as they are, without the hooks.
    join(two);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return everyNodeHas(2 + 1); }));
    TestEntry* seenByTwo = two.entry(ofOne->netId());
    ASSERT_NE(seenByTwo, nullptr);
    EXPECT_EQ(seenByTwo->name.get(), "ANNA");
    EXPECT_EQ(seenByTwo->score.get(), 5);
    EXPECT_TRUE(seenByTwo->scoreHooks.empty());

    // Only what changed travels; setting the same value again sends nothing.
    ofOne->score = 7;
    ofOne->score = 7;
    ofOne->color = Color{0, 1, 1, 1};
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return seenByTwo->score.get() == 7; }));
    // The extra rounds give a second delivery of 7 time to show up before the hook calls are
    // counted.
    nettest::stepRounds(all, 5);
    EXPECT_EQ(seenByTwo->scoreHooks, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(seenByTwo->color.get(), (Color{0, 1, 1, 1}));
    // The client that was there from the start has seen both changes, in order, where the late
    // joiner saw only the 7.
    EXPECT_EQ(one.localEntry()->scoreHooks, (std::vector<std::int32_t>{5, 7}));
    // Sending the changes has cleared the mask.
    EXPECT_EQ(ofOne->dirtyMask(), 0u);
}

TEST_F(ThreeNodes, CommandsGoOnlyThroughTheNodesOwnObjectAndCallsReachTheirClients) {
    join(one);
    join(two);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return everyNodeHas(3); }));
    TestEntry* oneOwn = one.localEntry();
    // This is one's mirror of an entry that belongs to two, so one has no authority over it.
    TestEntry* twoSeenByOne = one.entry(two.localEntry()->netId());

    oneOwn->sendCommand(nettest::kCmdNameChanged, std::string("BOB"));
    twoSeenByOne->sendCommand(nettest::kCmdNameChanged, std::string("MALLORY"));
    EXPECT_TRUE(one.logged("Trying to send command for object without authority."));
    // Waiting on two covers the whole path: one's command runs on the host, its handler sets the
    // synced name, and the change is mirrored to the third node.
    ASSERT_TRUE(
        nettest::stepUntil(all, [&] { return two.entry(oneOwn->netId())->name.get() == "BOB"; }));
    EXPECT_EQ(host.entry(oneOwn->netId())->namesAsked, (std::vector<std::string>{"BOB"}));
    // The command refused on one must not have reached the host's copy of two's entry.
    EXPECT_TRUE(host.entry(two.localEntry()->netId())->namesAsked.empty());

    // On the host a command runs at once, on any object.
    TestEntry* twoOnHost = host.entry(two.localEntry()->netId());
    // No frame is stepped before the check below, so the handler must have run inside this call.
    twoOnHost->sendCommand(nettest::kCmdNameChanged, std::string("EVE"));
    EXPECT_EQ(twoOnHost->namesAsked, (std::vector<std::string>{"EVE"}));

    // A call to every client reaches the host's own client too, by the same path.
    TestEntry* hostOwn = host.localEntry();
    hostOwn->callClients(nettest::kRpcUpdateCountdown, std::int32_t{3});
    // Holds the expected values in one place; the fields are passed to the call one by one.
    const nettest::Verdict sent{u'2', "WORD", "BOB", Int16Array{{0, 1, 2, 3}},
                                Int16Array{{4, 4, 4, 4}}};
    hostOwn->callClients(nettest::kRpcConfirmationResult, sent.r, sent.w, sent.user, sent.x,
                         sent.y);
    EXPECT_TRUE(hostOwn->countdowns.empty()) << "delivered on the next pump, not inside the call";
    // Connection 2 is two, the second client to join. The 60000 bytes still fit a 16-bit body
    // size, whose largest value is 65535.
    hostOwn->callConnection(2, nettest::kTargetSynSym,
                            ByteArray{std::vector<std::uint8_t>(60000, 7)});
    TestEntry* hostSeenByTwo = two.entry(hostOwn->netId());
    // Waits for the last call sent to each client: the targeted one for two, the confirmation for
    // one.
    ASSERT_TRUE(nettest::stepUntil(all, [&] {
        return !hostSeenByTwo->synSymSizes.empty() &&
               !one.entry(hostOwn->netId())->verdicts.empty();
    }));
    for (Peer* p : all) {
        TestEntry* e = p->entry(hostOwn->netId());
        EXPECT_EQ(e->countdowns, (std::vector<std::int32_t>{3}));
        ASSERT_EQ(e->verdicts.size(), 1u);
        EXPECT_EQ(e->verdicts[0].w, "WORD");
        EXPECT_EQ(e->verdicts[0].x, sent.x);
        EXPECT_EQ(e->verdicts[0].y, sent.y);
    }
    EXPECT_EQ(hostSeenByTwo->synSymSizes, (std::vector<std::size_t>{60000}));
    // The targeted call went to connection 2 alone, so neither one nor the host's own client may
    // have recorded it.
    EXPECT_TRUE(one.entry(hostOwn->netId())->synSymSizes.empty());
    EXPECT_TRUE(hostOwn->synSymSizes.empty());
}

TEST_F(ThreeNodes, WrongSideSendsAreLoggedAndNotSent) {
    join(one);
    TestEntry* own = one.localEntry();
    // This node is a client, and both kinds of call below may only be made on the host. Each is
    // logged by name.
    own->callClients(nettest::kRpcUpdateCountdown, std::int32_t{1});
    own->callConnection(0, nettest::kTargetSynSym, ByteArray{});
    // Even the host may not aim a targeted call at its connection to the server; the target has to
    // be a client's connection.
    host.localEntry()->callConnection(kServerConnection, nettest::kTargetSynSym, ByteArray{});
    EXPECT_TRUE(one.logged("RPC Function RpcUpdateCountdown called on client."));
    EXPECT_TRUE(one.logged("TargetRPC Function TargetSynSym called on client."));
    EXPECT_TRUE(host.logged("TargetRPC Function TargetSynSym called on connection to server"));
    // Gives anything sent by mistake time to arrive before the empty checks.
    nettest::stepRounds(all, 10);
    EXPECT_TRUE(host.localEntry()->countdowns.empty());
    EXPECT_TRUE(host.localEntry()->synSymSizes.empty());
}

TEST_F(ThreeNodes, EveryPlayerReadyOnlyOnceAllOccupiedSlotsAreReady) {
    // All three players are needed, so two ready ones must not raise the event.
    host.node().lobby().minPlayers = 3;
    int readyEvents = 0;
    host.node().events().allPlayersReady = [&] { ++readyEvents; };
    join(one);
    join(two);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return everyNodeHas(3); }));
    host.localEntry()->sendReadyRequest();
    one.localEntry()->sendReadyRequest();
    // Asking for an entry that is not this node's own is refused on the spot.
    one.entry(two.localEntry()->netId())->sendReadyRequest();
    EXPECT_TRUE(one.logged("without authority"));
    // Watches from two, which sent neither request, so the ready state must have travelled through
    // the host.
    ASSERT_TRUE(nettest::stepUntil(all, [&] {
        return two.entry(one.localEntry()->netId())->readyToBegin() &&
               two.entry(host.localEntry()->netId())->readyToBegin();
    }));
    // Leaves time for an early event, which would make the next check fail.
    nettest::stepRounds(all, 5);
    EXPECT_EQ(readyEvents, 0);
    EXPECT_EQ(two.entry(one.localEntry()->netId())->readyChanges, (std::vector<bool>{true}));
    two.localEntry()->sendReadyRequest();
    // The second request is on purpose: readiness is set, not toggled, and the event must not come
    // again.
    two.localEntry()->sendReadyRequest();
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return readyEvents == 1; }));
    nettest::stepRounds(all, 5);
    EXPECT_EQ(readyEvents, 1) << "a repeated request changes nothing";
    for (LobbyEntry* e : host.node().lobbySlots()) {
        // A slot without a player holds null.
        if (e != nullptr) {
            EXPECT_TRUE(e->readyToBegin());
        }
    }
}

TEST_F(ThreeNodes, ALeavingClientTakesItsEntryWithItAndAStoppedHostEndsTheClients) {
    std::vector<ConnectionId> dropped;
    host.node().events().serverDisconnected = [&](ConnectionId id) { dropped.push_back(id); };
    int lost = 0;
    one.node().events().clientDisconnected = [&](ConnectionId) { ++lost; };
    join(one);
    join(two);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return everyNodeHas(3); }));
    // Taken before the stop, because localEntry() finds only spawned entries. The two pointers
    // below stay usable after removal, since each peer keeps owning its entries.
    const NetId twoId = two.localEntry()->netId();
    TestEntry* twoOnHost = host.entry(twoId);
    TestEntry* twoSeenByOne = one.entry(twoId);

    two.node().stop();
    // Either sign will do: the entry was told of its destruction, or the node no longer counts it
    // as live.
    EXPECT_TRUE(two.entries.back()->networkDestroyed || two.localEntry() == nullptr);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return twoSeenByOne->networkDestroyed; }));
    EXPECT_TRUE(twoOnHost->networkDestroyed);
    EXPECT_EQ(dropped, (std::vector<ConnectionId>{2}));
    EXPECT_EQ(host.node().numPlayers(), 2);
    // The freed slot is left empty in its place.
    EXPECT_EQ(host.node().lobbySlots()[2], nullptr);

    // The entry a local player asks to remove goes on every node.
    const NetId oneId = one.localEntry()->netId();
    std::vector<std::int32_t> removed;
    host.node().events().lobbyPlayerRemoved = [&](ConnectionId c, std::int32_t ctrl) {
        // Packs both numbers into one: connection 1 with controller 0 gives 1 * 100 + 0 = 100.
        removed.push_back(c * 100 + ctrl);
    };
    one.localEntry()->removeFromLobby();
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return host.entry(oneId) == nullptr; }));
    EXPECT_EQ(removed, (std::vector<std::int32_t>{100}));
    // A second wait is needed because the host drops the entry first and one learns of it later.
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return one.entry(oneId) == nullptr; }));

    host.node().stop();
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return lost == 1; }));
    EXPECT_FALSE(one.node().isClientActive());
    // The mirror of the host's entry must go too, not only one's own.
    EXPECT_TRUE(one.liveEntries().empty());
}

TEST_F(ThreeNodes, EveryNodeChangesScreenAndThePlayerObjectIsHandedOver) {
    std::vector<std::string> changed[3];
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, so each handler keeps writing to its own node's list
        // after the loop has moved on.
        all[static_cast<std::size_t>(i)]->node().events().screenChanged =
            [&changed, i](const std::string& s) { changed[i].push_back(s); };
    }
    std::vector<ConnectionId> loaded;
    // Runs once for each connection whose screen is loaded, here 0 and 1. The new player is kept
    // in host.players, and the reference handed to the node stays good when that vector grows, as
    // the object itself does not move.
    host.node().events().screenLoadedForConnection = [&](ConnectionId c, const std::string& s) {
        EXPECT_EQ(s, "Scenes/play");
        loaded.push_back(c);
        host.players.push_back(std::make_unique<nettest::TestPlayer>());
        // Set before the hand-over, so that the player appears on the client with 4 already in it.
        host.players.back()->wc = 4;
        host.node().replacePlayer(c, 0, *host.players.back());
    };
    join(one);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return one.liveEntries().size() == 2; }));
    host.node().changeEveryNodeToScreen("Scenes/play");
    ASSERT_TRUE(
        nettest::stepUntil(all, [&] { return loaded.size() == 2 && !one.players.empty(); }));
    EXPECT_EQ(changed[0], (std::vector<std::string>{"Scenes/play"}));
    EXPECT_EQ(changed[1], (std::vector<std::string>{"Scenes/play"}));
    // Two was not started in this test, so the change must not reach it.
    EXPECT_TRUE(changed[2].empty());
    EXPECT_EQ(host.app.screens().current(), "Scenes/play");
    EXPECT_EQ(one.app.screens().current(), "Scenes/play");
    // One mirrors two new players, its own and the host's, and the earlier wait asked only for the
    // first.
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return one.players.size() == 2; }));
    // The client's own new player object is its local player; the entries stay.
    int localPlayers = 0;
    for (const auto& p : one.players) {
        EXPECT_EQ(p->wc.get(), 4);
        localPlayers += p->isLocalPlayer() ? 1 : 0;
    }
    EXPECT_EQ(localPlayers, 1);
    EXPECT_EQ(one.liveEntries().size(), 2u);
    // The connection still has one player record, now pointing at the new kind: the entry was
    // replaced, not joined by a second player.
    ASSERT_EQ(host.node().players(1).size(), 1u);
    EXPECT_EQ(host.node().players(1)[0].object->kind(), nettest::kPlayerKind);
}

TEST_F(ThreeNodes, CustomMessagesReachTheirConnectionsHandler) {
    int kicked = 0;
    // The handler is tied to a connection id, so it is set as soon as that id is known and before
    // the host sends anything.
    one.node().events().clientConnected = [&](ConnectionId c) {
        one.node().setMessageHandler(c, nettest::kMsgKicked, [&] {
            ++kicked;
            // Disconnects from inside the handler, while the message that triggered it is still
            // being handled.
            one.node().disconnect(kServerConnection);
        });
    };
    join(one);
    join(two);
    host.node().sendMessage(1, nettest::kMsgKicked);
    host.node().sendMessage(2, nettest::kMsgKicked);
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return kicked == 1; }));
    EXPECT_FALSE(one.node().isClientActive());
    // Two set no handler for this type. The message is logged and dropped, and the connection
    // stays up.
    ASSERT_TRUE(
        nettest::stepUntil(all, [&] { return two.logged("message type 48 has no handler"); }));
    EXPECT_TRUE(two.node().isConnected());
    // One's departure leaves the host's own client and two.
    ASSERT_TRUE(nettest::stepUntil(all, [&] { return host.node().connections().size() == 2; }));
}

} // namespace
