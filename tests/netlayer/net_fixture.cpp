/*
 * Builds test peers that record what the network layer delivers, and steps them frame by frame. A
 * peer writes two small screens to its own directory, opens an App on them, then gives the node
 * factories for entries and players. Its lists own every object those factories make and the node
 * gets raw pointers, so a removed object can still be inspected and the lookups filter on
 * spawned(). Tests wait by stepping all peers until a condition holds.
 */
#include "net_fixture.h"

#include "engine/resources.h"

#include <algorithm>
#include <fstream>

namespace nettest {

TestEntry::TestEntry() : LobbyEntry(kEntryKind) {
    // Keeps the request apart from the synced value, so a test can tell a command that ran here
    // from a name that was only mirrored.
    handle<std::string>(kCmdNameChanged, [this](std::string n) {
        namesAsked.push_back(n);
        name = n;
    });
    handle<std::int32_t>(kRpcUpdateCountdown, [this](std::int32_t c) { countdowns.push_back(c); });
    handle<char16_t, std::string, std::string, netlayer::Int16Array, netlayer::Int16Array>(
        kRpcConfirmationResult, [this](char16_t r, std::string w, std::string user,
                                       netlayer::Int16Array x, netlayer::Int16Array y) {
            verdicts.push_back({r, w, user, x, y});
        });
    handle<netlayer::ByteArray>(
        kTargetSynSym, [this](netlayer::ByteArray b) { synSymSizes.push_back(b.bytes.size()); });
}

Peer::Peer(const std::string& label) : app(testing_support::testOptions(dir.path() / label)) {
    const auto screens = dir.path() / "assets" / "screens";
    std::filesystem::create_directories(screens);
    // For "lobby" the pieces join to {"objects": [{"name": "lobby_marker"}]}.
    for (const char* name : {"lobby", "play"}) {
        std::ofstream(screens / (std::string(name) + ".json"))
            << R"({"objects": [{"name": ")" << name << R"(_marker"}]})";
    }
    app.resources().addRootFirst(dir.path() / "assets");
    node_ = &netlayer::Node::of(app);
    node_->settings().bindAddress = {127, 0, 0, 1};
    node_->setResolver(std::make_unique<netlayer::NumericResolver>());
    node_->registerSpawner(kEntryKind, [this] {
        entries.push_back(std::make_unique<TestEntry>());
        return entries.back().get();
    });
    node_->registerSpawner(kPlayerKind, [this] {
        players.push_back(std::make_unique<TestPlayer>());
        return players.back().get();
    });
    // Shares the list with the spawner above, so entry() and liveEntries() find host-made and
    // mirrored entries alike.
    node_->events().createLobbyEntry = [this](netlayer::ConnectionId, std::int32_t) {
        entries.push_back(std::make_unique<TestEntry>());
        return entries.back().get();
    };
}

TestEntry* Peer::entry(netlayer::NetId id) const {
    for (const auto& e : entries) {
        if (e->netId() == id && e->spawned()) {
            return e.get();
        }
    }
    return nullptr;
}

std::vector<TestEntry*> Peer::liveEntries() const {
    std::vector<TestEntry*> out;
    for (const auto& e : entries) {
        if (e->spawned()) {
            out.push_back(e.get());
        }
    }
    return out;
}

TestEntry* Peer::localEntry() const {
    for (const auto& e : entries) {
        if (e->spawned() && e->isLocalPlayer()) {
            return e.get();
        }
    }
    return nullptr;
}

void Peer::capture() {
    // Appends to the lines already held, so a line found by one call is still counted by later
    // ones.
    for (engine::LogLine& line : app.log().takeCaptured()) {
        lines.push_back(std::move(line));
    }
}

bool Peer::logged(const std::string& fragment) {
    return countLogged(fragment) > 0;
}

int Peer::countLogged(const std::string& fragment) {
    capture();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

// The condition is tested before each round and once after the last, so zero rounds is a plain
// check. The default 600 rounds of 1/60 s make ten seconds of frame time.
bool stepUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) {
            return true;
        }
        for (Peer* p : peers) {
            p->app.frame(1.0 / 60.0);
        }
    }
    return done();
}

void stepRounds(const std::vector<Peer*>& peers, int rounds) {
    // The condition never holds, so every round runs.
    stepUntil(
        peers, [] { return false; }, rounds);
}

} // namespace nettest
