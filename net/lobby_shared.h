// LobbyShared: what the lobby keeps once per App rather than per object: the manager in charge
// (s_Singleton), the colour indices held (_colorInUse), the match settings last received from
// the host, the lobby entries this node has made, and where the host's own addresses come from.
// One test process runs a host and its clients side by side, each App with its own.
#pragma once

#include "net/local_addresses.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace lexidice {

class LobbyManager;
class LobbyPlayer;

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

    /// A new entry, owned here until release().
    LobbyPlayer& makeEntry(engine::App& app);
    /// The entry leaves; it is freed at the next purge() (the network node may still be
    /// telling others about it).
    void release(LobbyPlayer& entry);
    void purge();
    /// The entries made and not released, in the order they were made.
    std::vector<LobbyPlayer*> entries() const;

    LobbyShared();
    ~LobbyShared();
    LobbyShared(const LobbyShared&) = delete;
    LobbyShared& operator=(const LobbyShared&) = delete;

private:
    std::vector<std::unique_ptr<LobbyPlayer>> entries_;
    std::vector<std::unique_ptr<LobbyPlayer>> released_;
};

} // namespace lexidice
