// A raw client in a networked match: it joins the lobby and the match by the wire's bytes alone,
// with none of a node's own checks, and sends the host's match commands what no honest client
// would. The host keeps running, nobody else's state moves, and the honest client plays on.
#include "match_peers.h"
#include "net/lobby_player.h"
#include "raw_wire_client.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

using namespace net_test;
using netlayer::MessageReader;
using netlayer::MessageWriter;
using testing_support::framed;
using testing_support::remoteCall;
using testing_support::WireBytes;
using testing_support::WireMessage;

/// What a verdict carried back to the raw client: verdict, word, user.
using Verdict = std::tuple<char16_t, std::string, std::string>;

/// The raw client's side of the match: joins as a player, answers the screen change, marks its
/// field in place, and keeps what the host told it.
struct RawPlayer {
    testing_support::RawClient wire;
    std::uint32_t entry = 0; // its lobby entry
    std::uint32_t gp = 0;    // its match player
    std::string name;
    std::map<std::string, std::uint32_t> others; // the other match players by name
    std::vector<Verdict> verdicts;
    bool readySent = false;

    void pump() {
        wire.pump();
        for (const WireMessage& m : wire.inbox) {
            take(m);
        }
        wire.inbox.clear();
    }
    void command(std::uint32_t object, const netlayer::CallInfo& call,
                 const std::function<void(MessageWriter&)>& args = {}) {
        wire.send(remoteCall(5, call.id, object, args));
    }
    void named(std::uint32_t object, const netlayer::CallInfo& call, const std::string& who) {
        command(object, call, [&](MessageWriter& w) { w.writeString(who); });
    }
    void word(std::uint32_t object, const std::string& w, const std::string& user,
              const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y) {
        command(object, lexidice::kCmdWordConfirm, [&](MessageWriter& m) {
            m.writeString(w);
            m.writeString(user);
            m.writeInt16Array(x);
            m.writeInt16Array(y);
        });
    }

private:
    void take(const WireMessage& m) {
        MessageReader r(m.body);
        switch (m.type) {
        case 3: { // a spawn: object, kind, controller, full state
            const std::uint32_t id = r.readPacked();
            const std::uint32_t kind = r.readPacked();
            const std::int32_t controller = r.readPackedSigned();
            if (kind == lexidice::LobbyPlayer::kKind && controller == 0) {
                entry = id;
                if (!readySent) {
                    readySent = true;
                    named(entry, lexidice::kCmdNameChanged, "MALLORY");
                    wire.send(framed(43, [&](MessageWriter& w) {
                        w.writePacked(entry);
                        w.writeBool(true);
                    }));
                }
            } else if (kind == GP::kKind) {
                r.readColor();
                const std::string n = r.readString();
                if (controller == 0) {
                    gp = id;
                    name = n;
                    // The raw client has no field to load; it says it has, as a client would.
                    named(gp, lexidice::kCmdPlayerReady, name);
                } else {
                    others[n] = id;
                }
            }
            break;
        }
        case 39: { // a screen change: answered at once
            const std::string screen = r.readString();
            wire.send(framed(35, [&](MessageWriter& w) { w.writeString(screen); }));
            break;
        }
        case 2: { // a call: only the verdicts are kept
            const std::uint32_t call = r.readPacked();
            r.readPacked();
            if (call == lexidice::kRpcConfirmationResult.id) {
                const char16_t v = r.readChar();
                std::string w = r.readString();
                std::string user = r.readString();
                verdicts.emplace_back(v, std::move(w), std::move(user));
            }
            break;
        }
        default:
            break;
        }
    }
};

struct HostileMatch {
    Peer host, honest;
    RawPlayer raw;
    std::vector<Peer*> all{&host, &honest};

    bool step(const std::function<bool()>& done, int rounds = 1800) {
        return stepUntil(
            all,
            [&] {
                raw.pump();
                return done();
            },
            rounds);
    }
    void frames(int n) {
        step([] { return false; }, n);
    }
    void start() {
        host.host(3, 0);
        host.game.find("LobbyManager")->getComponent<LobbyManager>()->seed = 11;
        ASSERT_TRUE(step([&] { return host.local() != nullptr; }));
        honest.join(host.node().port());
        ASSERT_TRUE(step([&] { return honest.local() != nullptr; }));
        raw.wire.connect(host.node().port());
        ASSERT_TRUE(step([&] { return raw.wire.connected; }));
        raw.wire.send(framed(37, [](MessageWriter& w) { w.writePacked(0); }));
        ASSERT_TRUE(step([&] {
            return raw.entry != 0 && host.rowShows(host.local(), "ready") &&
                   honest.players().size() == 3;
        }));
        host.press(host.local(), "ready");
        honest.press(honest.local(), "ready");
        ASSERT_TRUE(step(
            [&] { return clocksStarted(all) && raw.gp != 0 && raw.others.size() == 2; }, 60 * 120));
        frames(30);
    }
    /// Every player's figures as the host and the honest client hold them, the raw one's aside.
    std::vector<lexidice::MatchPlayerFigures> othersFigures() {
        std::vector<lexidice::MatchPlayerFigures> out;
        for (Peer* p : all) {
            for (GP* gp : lexidice::matchPlayers(p->game.app())) {
                if (gp->playerName.get() != raw.name) {
                    out.push_back(gp->figures());
                }
            }
        }
        return out;
    }
    std::vector<bool> seen(Peer& p) {
        std::vector<bool> out;
        for (const lexidice::Path& path : cmgrOf(p).gs.lst) {
            out.push_back(path.isSeen);
        }
        return out;
    }
};

bool sameFigures(const lexidice::MatchPlayerFigures& a, const lexidice::MatchPlayerFigures& b) {
    return a.name == b.name && a.colour == b.colour && a.wc == b.wc && a.ec == b.ec &&
           a.hc == b.hc && a.xc == b.xc && a.sc == b.sc && a.loaded == b.loaded &&
           a.isGainLimit == b.isGainLimit;
}

TEST(HostileClient, SpoofedFaultyAndFloodedMatchCommandsChangeNobodyElseAndTheMatchGoesOn) {
    HostileMatch m;
    m.start();
    ASSERT_FALSE(m.raw.name.empty());
    const std::string hostName = me(m.host);
    const std::string honestName = me(m.honest);
    const std::uint32_t honestGp = m.raw.others.at(honestName);
    const std::uint32_t hostGp = m.raw.others.at(hostName);
    std::vector<lexidice::Path> laid;
    for (const lexidice::Path& p : cmgrOf(m.host).gs.lst) {
        if (!p.isExtra && !p.isSeen) {
            laid.push_back(p);
        }
    }
    ASSERT_GE(laid.size(), 2u);
    const lexidice::Path& target = laid.front();
    const auto n = static_cast<std::int16_t>(cmgrOf(m.host).gs.sz);
    const auto figuresBefore = m.othersFigures();
    const auto seenOnHost = m.seen(m.host);
    const auto seenOnHonest = m.seen(m.honest);
    m.host.game.app().log().takeCaptured();

    // Through another player's object: refused by the owner check, whatever it carries.
    m.raw.word(honestGp, *target.word, honestName, target.x, target.y);
    m.raw.named(hostGp, lexidice::kCmdHintRenew, hostName);
    m.raw.named(honestGp, lexidice::kCmdIsGain, honestName);
    m.raw.command(hostGp, lexidice::kCmdFinished, [](MessageWriter& w) { w.writePacked(1); });
    // Through its own object with another player's name: dropped.
    const std::uint32_t own = m.raw.gp;
    m.raw.word(own, *target.word, honestName, target.x, target.y);
    m.raw.named(own, lexidice::kCmdPlayerReady, honestName);
    m.raw.named(own, lexidice::kCmdIsGain, honestName);
    m.raw.named(own, lexidice::kCmdHintRenew, hostName);
    // Claims the match is over: it is not.
    m.raw.command(own, lexidice::kCmdFinished, [](MessageWriter& w) { w.writePacked(1); });
    m.raw.command(own, lexidice::kCmdFinished, [](MessageWriter& w) { w.writePacked(0); });
    m.raw.command(own, lexidice::kCmdStartTimer);
    // Faulty traces of a laid word under its own name: each an error, nothing found.
    std::vector<std::int16_t> off = target.x;
    off.back() = n;
    std::vector<std::int16_t> negative = target.y;
    negative.front() = -1;
    std::vector<std::int16_t> more = target.x;
    more.push_back(0);
    const std::vector<std::int16_t> longer(static_cast<std::size_t>(n) + 1, 0);
    m.raw.word(own, *target.word, m.raw.name, off, target.y);
    m.raw.word(own, *target.word, m.raw.name, target.x, negative);
    m.raw.word(own, *target.word, m.raw.name, more, target.y);
    m.raw.word(own, std::string(longer.size(), 'A'), m.raw.name, longer, longer);
    m.raw.word(own, "", m.raw.name, {}, {});
    ASSERT_TRUE(m.step([&] { return m.raw.verdicts.size() >= 5; }));
    m.frames(30);

    const auto& log = m.host.game.app().log();
    EXPECT_TRUE(log.contains("does not own object")) << "another player's object";
    EXPECT_TRUE(log.contains("CmdWordConfirm from " + m.raw.name + " names the player"));
    EXPECT_TRUE(log.contains("CmdPlayerReady from " + m.raw.name + " names the player"));
    EXPECT_TRUE(log.contains("CmdIsGain from " + m.raw.name + " names the player"));
    EXPECT_TRUE(log.contains("CmdHintRenew from " + m.raw.name + " names the player"));
    EXPECT_TRUE(log.contains("CmdFinished(1) from " + m.raw.name + ": the match is not over"));
    EXPECT_TRUE(log.contains("CmdFinished(0) from " + m.raw.name + ": the match is not over"));
    EXPECT_TRUE(log.contains("cells outside the field"));
    ASSERT_EQ(m.raw.verdicts.size(), 5u) << "only the raw client's own faulty words are judged";
    for (const auto& [verdict, w, user] : m.raw.verdicts) {
        EXPECT_EQ(verdict, u'3') << w;
        EXPECT_EQ(user, m.raw.name);
    }
    GP* rawOnHost = player(m.host, m.raw.name);
    ASSERT_NE(rawOnHost, nullptr);
    EXPECT_EQ(rawOnHost->ec.get(), 5);
    EXPECT_EQ(rawOnHost->wc.get(), 0);
    EXPECT_EQ(player(m.honest, m.raw.name)->ec.get(), 5) << "its own errors reach every node";

    // A flood of words: the judge's queue bounds the work; the host answers the rest with drops.
    for (int i = 0; i < 1000; ++i) {
        m.raw.word(own, "QXZ", m.raw.name, {0, 1, 2}, {0, 0, 0});
    }
    m.frames(240);
    EXPECT_TRUE(log.contains("words wait already; dropped"));
    EXPECT_LT(rawOnHost->ec.get(), 5 + 1000) << "not every flooded word was judged";

    const auto figuresAfter = m.othersFigures();
    ASSERT_EQ(figuresAfter.size(), figuresBefore.size());
    for (std::size_t i = 0; i < figuresBefore.size(); ++i) {
        EXPECT_TRUE(sameFigures(figuresAfter[i], figuresBefore[i])) << figuresBefore[i].name;
    }
    EXPECT_EQ(m.seen(m.host), seenOnHost);
    EXPECT_EQ(m.seen(m.honest), seenOnHonest);
    for (Peer* p : m.all) {
        EXPECT_FALSE(cmgrOf(*p).run.ended);
    }

    // Truncated, a count past the message, a string past its bound, a packet past the host's
    // limit: the connection closes after three malformed ones and its player leaves the match.
    WireBytes truncated = remoteCall(5, lexidice::kCmdIsGain.id, own,
                                     [&](MessageWriter& w) { w.writeString(m.raw.name); });
    truncated.resize(truncated.size() - 2);
    m.raw.wire.send(truncated);
    m.raw.command(own, lexidice::kCmdWordConfirm, [](MessageWriter& w) { w.writePacked(100000); });
    m.raw.named(own, lexidice::kCmdHintRenew, std::string(60000, 'A'));
    WireBytes huge(70000, 0);
    m.raw.wire.send(huge);
    ASSERT_TRUE(m.step([&] { return m.raw.wire.disconnected; }));
    const std::string rawName = m.raw.name;
    ASSERT_TRUE(m.step([&] {
        return player(m.host, rawName) == nullptr && player(m.honest, rawName) == nullptr;
    }));
    for (Peer* p : m.all) {
        ASSERT_EQ(cmgrOf(*p).uFin.size(), 1u) << "its standings row stays";
        EXPECT_EQ(cmgrOf(*p).uFin[0].playerName, rawName);
        EXPECT_FALSE(cmgrOf(*p).run.ended);
    }
    EXPECT_EQ(player(m.host, honestName)->hc.get(), 0);

    // The honest client's match is unchanged and still scores.
    sendPath(m.honest, target);
    ASSERT_TRUE(m.step([&] {
        return player(m.host, honestName)->wc.get() == 1 &&
               player(m.honest, honestName)->wc.get() == 1;
    }));
    EXPECT_GT(player(m.host, honestName)->sc.get(), 0);
    EXPECT_EQ(player(m.host, honestName)->ec.get(), 0);
}

} // namespace
