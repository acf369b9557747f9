// A lobby round trip on 127.0.0.1: a host and two clients, each its own App, stepped in turn
// as fast as they go. One iteration is a name change asked for by a client until the host and
// both clients show the new name. The median of every round trip is reported as median_us.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/world.h"
#include "game_setup.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"
#include "support/loopback_app.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One node of the benchmark: an App with its own data folder, advanced only when a caller runs a
// frame on it.
struct Peer {
    explicit Peer(const std::filesystem::path& dir) {
        app = bench_support::loopbackGameApp(dir);
        (void)app->screens().loadNow(lexidice::LobbyManager::kLobbyScreen);
        app->frame(1.0 / 60.0);
    }
    lexidice::LobbyManager& manager() { return *lexidice::LobbyManager::s_Singleton(*app); }
    // Null until this node has a player of its own, so callers must wait for the join before using
    // the result.
    lexidice::LobbyPlayer* local() {
        for (lexidice::LobbyPlayer* p : lexidice::lobbyPlayers(*app)) {
            if (p->isLocalPlayer()) {
                return p;
            }
        }
        return nullptr;
    }
    // Looks at this node's own copies of the players, so it turns true only once the name has
    // arrived here.
    bool shows(const std::string& name) {
        for (lexidice::LobbyPlayer* p : lexidice::lobbyPlayers(*app)) {
            if (p->playerName.get() == name) {
                return true;
            }
        }
        return false;
    }
    std::unique_ptr<engine::App> app;
};

// Runs one frame of every peer per round, in list order. `done` is tested before each round and
// once more after the last, so a condition met by the final frame still counts. The default 6000
// rounds make 100 s of game time at 1/60 s a frame.
bool stepUntil(std::vector<Peer*> peers, const std::function<bool()>& done, int frames = 6000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) {
            return true;
        }
        for (Peer* p : peers) {
            p->app->frame(1.0 / 60.0);
        }
    }
    return done();
}

void nameRoundTrip(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "lexidice-lobby-bench";
    // A run that returned early leaves its folders behind, so they are cleared before the Apps
    // start.
    std::filesystem::remove_all(dir);
    Peer host(dir / "host"), a(dir / "a"), b(dir / "b");
    std::vector<Peer*> all{&host, &a, &b};
    host.manager().client_or_server(0);
    netlayer::Node::of(*host.app).lobby().maxPlayers = 3;
    host.manager().p_cnt = 3;
    // Port 0 leaves the choice of a free port to the system, so the number is read back below
    // before the clients connect.
    if (!netlayer::Node::of(*host.app).startHost(0)) {
        state.SkipWithError("the host did not start");
        return;
    }
    const std::uint16_t port = netlayer::Node::of(*host.app).port();
    for (Peer* p : {&a, &b}) {
        netlayer::Node::of(*p->app).startClient("127.0.0.1", port);
    }
    // Every node must list all three players before timing starts, and the timed loop dereferences
    // a.local() unchecked.
    if (!stepUntil(all, [&] {
            return lexidice::lobbyPlayers(*host.app).size() == 3 &&
                   lexidice::lobbyPlayers(*a.app).size() == 3 &&
                   lexidice::lobbyPlayers(*b.app).size() == 3 && a.local() != nullptr;
        })) {
        state.SkipWithError("the clients did not join");
        return;
    }
    std::vector<double> micros;
    int round = 0;
    for (auto _ : state) {
        // A fresh name each round (N0, N1, ...) keeps the previous round's name from ending the
        // wait at once.
        const std::string name = "N" + std::to_string(round++);
        const auto start = std::chrono::steady_clock::now();
        a.local()->CmdNameChanged(name);
        if (!stepUntil(all, [&] { return host.shows(name) && a.shows(name) && b.shows(name); })) {
            state.SkipWithError("the name did not reach every node");
            break;
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (!micros.empty()) {
        // Only the middle element needs its sorted place. With all 500 samples that is index 250,
        // the upper of the two middle values.
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
    }
    for (Peer* p : all) {
        netlayer::Node::of(*p->app).stop();
        p->app->shutdown();
    }
    // Removed last, after every node has stopped and every App has shut down.
    std::filesystem::remove_all(dir);
}

BENCHMARK(nameRoundTrip)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
