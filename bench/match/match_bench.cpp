// A networked match on 127.0.0.1: a host and one client, each its own App started as the
// command line's --lobby starts it, stepped in turn as fast as they go. Two cases:
//  - verdictRoundTrip (N = 4): the client confirms a word until its own verdict
//    (RpcConfirmationResult) reaches its match; median_frames counts the rounds of frames (one
//    frame of every App, the client's sending frame included), median_ms the wall time.
//  - fieldTransfer (N = 12): the host serialises its state and answers the client's field
//    request until the client has installed the field; state_bytes is the serialised size
//    against the 65 535 bytes a byte array can carry.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/world.h"
#include "game_setup.h"
#include "match/cmgr.h"
#include "match/state_stream.h"
#include "net/gp.h"
#include "net/lobby_launch.h"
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

constexpr double kByteArrayLimit = 65535.0;

struct Peer {
    Peer(const std::filesystem::path& dir, const lexidice::LobbyLaunch& launch) {
        app = bench_support::loopbackGameApp(dir);
        (void)app->screens().loadNow(lexidice::prepareLobbyLaunch(*app, launch));
        app->frame(1.0 / 60.0);
    }
    lexidice::Cmgr* cmgr() {
        engine::GameObject* o = app->world().findIncludingInactive("Cmgr");
        return o == nullptr ? nullptr : o->getComponent<lexidice::Cmgr>();
    }
    bool playing() {
        lexidice::Cmgr* c = cmgr();
        return c != nullptr && c->run.clockStarted && c->gs.me.has_value();
    }
    std::unique_ptr<engine::App> app;
};

/// Steps every peer once a round until `done`; the rounds it took, or -1.
int stepUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done,
              int rounds = 60 * 120) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) {
            return i;
        }
        for (Peer* p : peers) {
            p->app->frame(1.0 / 60.0);
        }
    }
    return done() ? rounds : -1;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// A host and one client from the lobby to a running match on a field of `size`.
struct TwoPlayerMatch {
    explicit TwoPlayerMatch(int size)
        : dir(std::filesystem::temp_directory_path() / "lexidice-match-bench") {
        std::filesystem::remove_all(dir);
        lexidice::LobbyLaunch h;
        h.host = true;
        h.port = 0;
        h.players = 2;
        h.size = size;
        h.ready = true;
        host = std::make_unique<Peer>(dir / "host", h);
        if (stepUntil({host.get()}, [&] { return netlayer::Node::of(*host->app).port() != 0; }) <
            0) {
            return;
        }
        lexidice::LobbyLaunch j;
        j.address = "127.0.0.1";
        j.port = netlayer::Node::of(*host->app).port();
        j.name = "BOB";
        j.ready = true;
        client = std::make_unique<Peer>(dir / "client", j);
        all = {host.get(), client.get()};
        running = stepUntil(all, [&] { return host->playing() && client->playing(); }) >= 0;
    }
    ~TwoPlayerMatch() {
        for (Peer* p : all) {
            netlayer::Node::of(*p->app).stop();
            p->app->shutdown();
        }
        client.reset();
        host.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Peer> host, client;
    std::vector<Peer*> all;
    bool running = false;
};

/// Keeps one timed round: the frames it took and its wall time since `start`.
void keepRound(std::vector<double>& frames, std::vector<double>& millis, int rounds,
               std::chrono::steady_clock::time_point start) {
    frames.push_back(rounds);
    millis.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
}

void verdictRoundTrip(benchmark::State& state) {
    TwoPlayerMatch m(4);
    if (!m.running) {
        state.SkipWithError("the match did not start on both nodes");
        return;
    }
    lexidice::Cmgr& c = *m.client->cmgr();
    lexidice::MatchNetwork* net = c.network();
    int& verdicts = lexidice::LobbyShared::of(*m.client->app).matchCalls.verdicts;
    // Not a word: an error verdict each time, and with no error limit the match goes on.
    const std::string w = "QXZ";
    const std::vector<std::int16_t> x{0, 1, 2}, y{0, 0, 0};
    std::vector<double> frames, millis;
    for (auto _ : state) {
        const int before = verdicts;
        const auto start = std::chrono::steady_clock::now();
        if (!net->sendWordConfirm(*c.gs.me, w, x, y)) {
            state.SkipWithError("the client has no match player to confirm through");
            break;
        }
        const int rounds = stepUntil(m.all, [&] { return verdicts > before; });
        if (rounds < 0) {
            state.SkipWithError("the verdict did not come back");
            break;
        }
        keepRound(frames, millis, rounds, start);
    }
    if (!frames.empty()) {
        // The first verdict also opens the dictionary on the host.
        state.counters["first_frames"] = frames.front();
        state.counters["median_frames"] = median(frames);
        state.counters["max_frames"] = *std::max_element(frames.begin(), frames.end());
        state.counters["median_ms"] = median(millis);
        state.counters["max_ms"] = *std::max_element(millis.begin(), millis.end());
    }
}

void fieldTransfer(benchmark::State& state) {
    TwoPlayerMatch m(12);
    if (!m.running) {
        state.SkipWithError("the match did not start on both nodes");
        return;
    }
    lexidice::Cmgr& hostCmgr = *m.host->cmgr();
    lexidice::Cmgr& c = *m.client->cmgr();
    lexidice::GP* gp = lexidice::matchPlayerNamed(*m.host->app, *c.gs.me);
    if (gp == nullptr || hostCmgr.gs.lst.empty()) {
        state.SkipWithError("no match player of the client on the host");
        return;
    }
    std::vector<double> frames, millis;
    double bytes = 0;
    for (auto _ : state) {
        // The client installs what it receives on top of its list: start it empty.
        c.gs.lst.clear();
        const auto start = std::chrono::steady_clock::now();
        const auto b = lexidice::Serialize(hostCmgr.gs, [](std::string_view) {});
        if (!b) {
            state.SkipWithError("the host's state did not serialise");
            break;
        }
        bytes = static_cast<double>(b->size());
        gp->TargetSynSym(gp->ownerConnection(), *b);
        const int rounds =
            stepUntil(m.all, [&] { return c.gs.lst.size() == hostCmgr.gs.lst.size(); });
        if (rounds < 0) {
            state.SkipWithError("the client did not install the field");
            break;
        }
        keepRound(frames, millis, rounds, start);
    }
    if (!frames.empty()) {
        state.counters["median_frames"] = median(frames);
        state.counters["median_ms"] = median(millis);
        state.counters["state_bytes"] = bytes;
        state.counters["of_array_limit_pct"] = 100.0 * bytes / kByteArrayLimit;
        state.counters["laid_words"] = static_cast<double>(hostCmgr.gs.lst.size());
    }
}

BENCHMARK(verdictRoundTrip)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(fieldTransfer)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
