// Nodes on 127.0.0.1 for tests: each peer is its own headless App with its node, a numeric-only
// resolver (no name is ever looked up) and a lobby entry type that records what reaches it.
// Peers are stepped in turn, one frame each, until a condition holds.
#pragma once

#include "engine/app.h"
#include "netlayer/lobby_entry.h"
#include "netlayer/node.h"
#include "test_app.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

inline constexpr std::uint32_t kEntryKind = 1;
inline constexpr std::uint32_t kPlayerKind = 2;
inline constexpr std::int16_t kMsgKicked = 48;

inline constexpr netlayer::CallInfo kCmdNameChanged{0xaf9e7cb2, "CmdNameChanged",
                                                    netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kRpcUpdateCountdown{0x122a375b, "RpcUpdateCountdown",
                                                        netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcConfirmationResult{0xd11573df, "RpcConfirmationResult",
                                                           netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kTargetSynSym{0x001dc8e7, "TargetSynSym",
                                                  netlayer::CallKind::TargetCall};

struct Verdict {
    char16_t r;
    std::string w;
    std::string user;
    netlayer::Int16Array x;
    netlayer::Int16Array y;
};

/// A lobby entry with a name, a colour and a score (the score has a hook).
class TestEntry : public netlayer::LobbyEntry {
public:
    TestEntry();

    netlayer::Synced<std::string>& name = synced<std::string>("");
    netlayer::Synced<netlayer::Color>& color = synced(netlayer::Color{});
    netlayer::Synced<std::int32_t>& score = synced<std::int32_t>(0, [this](const std::int32_t& s) {
        scoreHooks.push_back(s);
        score.set(s);
    });

    std::vector<std::string> namesAsked;
    std::vector<std::int32_t> countdowns;
    std::vector<Verdict> verdicts;
    std::vector<std::size_t> synSymSizes;
    std::vector<std::int32_t> scoreHooks;
    std::vector<bool> readyChanges;
    bool startedClient = false;
    bool startedLocal = false;
    bool networkDestroyed = false;

    void onStartClient() override { startedClient = true; }
    void onStartLocalPlayer() override { startedLocal = true; }
    void onNetworkDestroy() override { networkDestroyed = true; }
    void onClientReady(bool ready) override { readyChanges.push_back(ready); }
};

/// A match player of its own kind, for the player hand-over.
class TestPlayer : public netlayer::NetObject {
public:
    TestPlayer() : NetObject(kPlayerKind) {}
    netlayer::Synced<std::int32_t>& wc = synced<std::int32_t>(0);
    bool networkDestroyed = false;
    void onNetworkDestroy() override { networkDestroyed = true; }
};

struct Peer {
    explicit Peer(const std::string& label);

    netlayer::Node& node() { return *node_; }
    /// The entry or player of `id` made on this node; null when none.
    TestEntry* entry(netlayer::NetId id) const;
    /// Live (not network-destroyed) entries on this node.
    std::vector<TestEntry*> liveEntries() const;
    /// This node's own entry.
    TestEntry* localEntry() const;
    bool logged(const std::string& fragment);
    /// How many captured lines since the last take contain `fragment`.
    int countLogged(const std::string& fragment);

    testing_support::TempDir dir;
    engine::App app;
    std::vector<std::unique_ptr<TestEntry>> entries;
    std::vector<std::unique_ptr<TestPlayer>> players;
    std::vector<engine::LogLine> lines;

private:
    void capture();
    netlayer::Node* node_ = nullptr;
};

/// Frames of every peer in turn until `done` holds; false after `rounds` rounds.
bool stepUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done,
               int rounds = 600);
void stepRounds(const std::vector<Peer*>& peers, int rounds);

} // namespace nettest
