// A networked match in one process for tests: a host and two client Apps on 127.0.0.1 from the
// lobby into a running match, and helpers that read a node's match and send words as a player.
#pragma once

#include "cube/mcr.h"
#include "lobby_peer.h"
#include "match/cmgr.h"
#include "net/gp.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace net_test {

using lexidice::Cmgr;
using lexidice::GP;

inline lexidice::LobbyShared& shared(Peer& p) {
    return lexidice::LobbyShared::of(p.game.app());
}

inline Cmgr& cmgrOf(Peer& p) {
    Cmgr* c = p.game.cmgr();
    EXPECT_NE(c, nullptr);
    return *c;
}

inline std::string me(Peer& p) {
    return cmgrOf(p).gs.me.value_or("");
}

inline GP* player(Peer& on, const std::string& name) {
    return lexidice::matchPlayerNamed(on.game.app(), name);
}

/// The word `w` traced by `by` along a row from (0, 0): the host checks the cells' count and
/// place, not their letters.
inline void send(Peer& by, const std::string& w) {
    std::vector<std::int16_t> x, y;
    for (std::size_t i = 0; i < w.size(); ++i) {
        x.push_back(static_cast<std::int16_t>(i));
        y.push_back(0);
    }
    ASSERT_TRUE(cmgrOf(by).network()->sendWordConfirm(me(by), w, x, y));
}

/// Whether every node in `peers` has its match loaded and its clock running.
inline bool clocksStarted(const std::vector<Peer*>& peers) {
    for (Peer* p : peers) {
        Cmgr* c = p->game.cmgr();
        if (c == nullptr || !c->run.clockStarted) {
            return false;
        }
    }
    return true;
}

inline lexidice::Mcr& viewOf(Peer& p) {
    auto* view = dynamic_cast<lexidice::Mcr*>(&*cmgrOf(p).mcr);
    EXPECT_NE(view, nullptr);
    return *view;
}

/// `by`'s dice show `w` traced along a row from (0, 0), as the taps leave it.
inline void traceOn(Peer& by, const std::string& w) {
    lexidice::Mcr& view = viewOf(by);
    view.wDeselect();
    for (std::size_t i = 0; i < w.size(); ++i) {
        view.pos_x.push_back(static_cast<std::int16_t>(i));
        view.pos_y.push_back(0);
    }
    view.curlet = static_cast<std::int16_t>(w.size());
}

/// `by` confirms the laid path `p` along its own cells.
inline void sendPath(Peer& by, const lexidice::Path& p) {
    ASSERT_TRUE(cmgrOf(by).network()->sendWordConfirm(me(by), *p.word, p.x, p.y));
}

struct Match {
    Peer host, a, b;
    std::vector<Peer*> all{&host, &a, &b};
    /// Every round in which the host's clock ran had every field in place.
    bool hostClockWaitedForFields = true;

    bool step(const std::function<bool()>& done, int rounds = 1800) {
        return stepUntil(
            all,
            [&] {
                if (Cmgr* c = host.game.cmgr(); c != nullptr && c->run.clockStarted) {
                    for (GP* gp : lexidice::matchPlayers(host.game.app())) {
                        hostClockWaitedForFields = hostClockWaitedForFields && gp->loaded.get();
                    }
                }
                return done();
            },
            rounds);
    }
    void frames(int n) {
        step([] { return false; }, n);
    }

    /// From the lobby to a running match on every node.
    void start(int errors) {
        host.host(3, errors);
        host.game.find("LobbyManager")->getComponent<LobbyManager>()->seed = 11;
        ASSERT_TRUE(step([&] { return host.local() != nullptr; }));
        a.join(host.node().port());
        ASSERT_TRUE(step([&] { return a.local() != nullptr; }));
        b.join(host.node().port());
        ASSERT_TRUE(step([&] {
            return b.local() != nullptr && host.rowShows(host.local(), "ready") &&
                   a.players().size() == 3 && b.players().size() == 3;
        }));
        for (Peer* p : all) {
            p->press(p->local(), "ready");
        }
        ASSERT_TRUE(step([&] { return clocksStarted(all); }, 60 * 120));
        // The later start calls arrive too.
        frames(30);
    }

    std::vector<lexidice::Path> unseenLaid() {
        std::vector<lexidice::Path> out;
        for (const lexidice::Path& p : cmgrOf(host).gs.lst) {
            if (!p.isExtra && !p.isSeen) {
                out.push_back(p);
            }
        }
        return out;
    }

    /// A dictionary word of three letters that is not laid on this field.
    std::string extraWord() {
        for (const char* w : {"CAT", "DOG", "SUN", "TEA", "PEN", "CUP", "ARM"}) {
            bool laid = false;
            for (const lexidice::Path& p : cmgrOf(host).gs.lst) {
                laid = laid || p.word == w;
            }
            if (!laid) {
                return w;
            }
        }
        return "";
    }
};

} // namespace net_test
