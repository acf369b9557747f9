// LobbyShared: what the lobby keeps once per App rather than per object: the manager in charge
// (s_Singleton), the colour indices held (_colorInUse), the match settings last received from
// the host, the lobby entries this node has made, and where the host's own addresses come from.
// One test process runs a host and its clients side by side, each App with its own.
#pragma once

#include "net/local_addresses.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace lexidice {

class GP;
class LobbyManager;
class LobbyPlayer;

/// A word a match player sent the host, waiting for the judge.
struct WaitingWord {
    std::uint32_t sender = 0; ///< the sender's match player (network id)
    std::string w, user;
    std::vector<std::int16_t> x, y;
    /// It cannot stand on the field: judged an error without looking.
    bool fault = false;
};

/// How often this node received the match's repeated calls (the tests count them).
struct MatchCallCounts {
    int startTimer = 0;
    int finished = 0;
    /// Verdicts (RpcConfirmationResult) that reached this node's match.
    int verdicts = 0;
};

/// The match settings a client receives from the host (RpcSendSettings); the defaults hold
/// until the first arrive.
struct ReceivedSettings {
    int seats = 2;
    int sz = 3;
    bool allow_hints = false;
    bool allow_slash = false;
    float density = 0.0f;
    float t_lim_val = 0.0f; ///< minutes, 0 for none
    int e_lim_val = 0;      ///< errors, 0 for none
};

/// What the command line asks of the lobby (--lobby): a name to ask for in place of the stored
/// one, and pressing the ready button as soon as it is shown.
struct LobbyAutomation {
    std::string name;
    bool ready = false;
};

class LobbyShared {
public:
    /// The App's one, made on first use.
    static LobbyShared& of(engine::App& app);

    LobbyManager* s_Singleton = nullptr;
    std::vector<int> colorInUse;
    ReceivedSettings settings;
    LobbyAutomation automation;
    std::unique_ptr<AddressSource> addresses = std::make_unique<InterfaceAddresses>();
    /// Host: the words waiting for the judge, in the order they came, and whether it runs.
    std::deque<WaitingWord> waitingWords;
    bool judging = false;
    MatchCallCounts matchCalls;
    /// Host: a match player left during the match; the error-limit end is looked at again.
    bool playerLeft = false;

    /// A new entry, owned here until release().
    LobbyPlayer& makeEntry(engine::App& app);
    /// The entry leaves; it is freed at the next purge() (the network node may still be
    /// telling others about it).
    void release(LobbyPlayer& entry);
    void purge();
    /// The entries made and not released, in the order they were made.
    std::vector<LobbyPlayer*> entries() const;
    /// A new match player, owned here until releaseMatchPlayer() (freed at the next purge()).
    GP& makeMatchPlayer(engine::App& app);
    void releaseMatchPlayer(GP& player);
    std::vector<GP*> matchPlayersMade() const;

    LobbyShared();
    ~LobbyShared();
    LobbyShared(const LobbyShared&) = delete;
    LobbyShared& operator=(const LobbyShared&) = delete;

private:
    std::vector<std::unique_ptr<LobbyPlayer>> entries_;
    std::vector<std::unique_ptr<LobbyPlayer>> released_;
    std::vector<std::unique_ptr<GP>> players_;
    std::vector<std::unique_ptr<GP>> releasedPlayers_;
};

} // namespace lexidice
