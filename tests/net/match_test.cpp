// A networked match in one process: a host and two client Apps on 127.0.0.1 go from the lobby
// into the match and play it: the field reaching every client before any clock runs, the
// repeated start calls, the verdicts and counters on every node, the error limit, the last
// laid word with one record per node under one hash, and a client that drops out.
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "match_peers.h"
#include "persistent/a_state.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace net_test;

TEST(NetworkedMatch, FieldsFirstThenOneClockVerdictsOnEveryNodeAndTheLastWord) {
    Match m;
    m.start(0);
    EXPECT_TRUE(m.hostClockWaitedForFields);
    for (Peer* p : m.all) {
        EXPECT_EQ(shared(*p).matchCalls.startTimer, 2) << "one start call per client";
        Cmgr& c = cmgrOf(*p);
        EXPECT_TRUE(c.loaded);
        EXPECT_TRUE(c.isPlay);
        // Every node has the host's field and the same hash.
        EXPECT_EQ(c.gs.md5, cmgrOf(m.host).gs.md5);
        EXPECT_EQ(c.gs.sym, cmgrOf(m.host).gs.sym);
        EXPECT_EQ(c.gs.lst.size(), cmgrOf(m.host).gs.lst.size());
        EXPECT_EQ(lexidice::matchPlayers(p->game.app()).size(), 3u);
    }
    ASSERT_GE(m.unseenLaid().size(), 2u);

    // An extra word by a client, then one by the host's own player.
    const std::string extra = m.extraWord();
    ASSERT_FALSE(extra.empty());
    send(m.a, extra);
    ASSERT_TRUE(m.step([&] {
        for (Peer* p : m.all) {
            GP* gp = player(*p, me(m.a));
            if (gp == nullptr || gp->xc.get() != 1) {
                return false;
            }
        }
        return true;
    }));
    m.frames(10);
    for (Peer* p : m.all) {
        EXPECT_EQ(player(*p, me(m.a))->wc.get(), 1);
        EXPECT_EQ(player(*p, me(m.a))->xc.get(), 1);
        EXPECT_EQ(cmgrOf(*p).gs.lst.back().user, me(m.a));
        EXPECT_TRUE(cmgrOf(*p).gs.lst.back().isExtra);
    }
    EXPECT_EQ(cmgrOf(m.a).gs.extrascnt, 1);
    EXPECT_EQ(cmgrOf(m.b).gs.extrascnt, 0);
    EXPECT_EQ(cmgrOf(m.host).gs.extrascnt, 0);
    // The mark before each of a player's found words is in that player's colour.
    const std::string aColour = m.a.game.text("cur_player_cap").substr(0, 15);
    EXPECT_EQ(aColour.substr(0, 8), "<color=#");
    EXPECT_EQ(m.a.game.text("wcontent"),
              aColour + "\xE2\x97\x8F </color><color=yellow>" + extra + "</color>\n");
    // The same extra word again counts for nobody, and the sender's trace goes as after a
    // verdict.
    traceOn(m.b, extra);
    send(m.b, extra);
    m.frames(30);
    EXPECT_EQ(player(m.host, me(m.b))->wc.get(), 0);
    EXPECT_EQ(viewOf(m.b).curlet, 0);
    EXPECT_TRUE(viewOf(m.b).pos_x.empty());

    std::string hostExtra;
    for (const char* w : {"HAT", "BOX", "SKY", "OWL", "INK", "EGG"}) {
        bool laid = false;
        for (const lexidice::Path& p : cmgrOf(m.host).gs.lst) {
            laid = laid || p.word == w;
        }
        if (!laid) {
            hostExtra = w;
            break;
        }
    }
    send(m.host, hostExtra);
    ASSERT_TRUE(m.step([&] { return player(m.b, me(m.host))->xc.get() == 1; }));
    m.frames(10);
    EXPECT_EQ(cmgrOf(m.host).gs.extrascnt, 1) << "counted once on the host";
    EXPECT_EQ(cmgrOf(m.a).gs.extrascnt, 1);

    // Two players confirm the same laid word in one frame: the first finds it.
    const lexidice::Path race = m.unseenLaid().front();
    sendPath(m.a, race);
    sendPath(m.b, race);
    ASSERT_TRUE(m.step([&] {
        for (const lexidice::Path& p : cmgrOf(m.b).gs.lst) {
            if (p.word == race.word && p.isSeen) {
                return true;
            }
        }
        return false;
    }));
    m.frames(30);
    const int aWords = player(m.host, me(m.a))->wc.get();
    const int bWords = player(m.host, me(m.b))->wc.get();
    EXPECT_EQ((aWords - 1) + bWords, 1) << "one of the two found it";
    for (Peer* p : m.all) {
        int copies = 0;
        for (const lexidice::Path& path : cmgrOf(*p).gs.lst) {
            copies += path.word == race.word ? 1 : 0;
        }
        EXPECT_EQ(copies, 1) << "the second confirmation is no extra word";
        // Its dice take the finder's colour from the finder's match player.
        const std::string finder = aWords > 1 ? me(m.a) : me(m.b);
        auto* view = dynamic_cast<lexidice::Mcr*>(&*cmgrOf(*p).mcr);
        ASSERT_TRUE(view != nullptr && view->playerColor);
        EXPECT_EQ(view->playerColor(finder), player(*p, finder)->figures().colour);
    }

    // The host's player finds the rest: the last is 'F' on every node.
    for (const lexidice::Path& p : m.unseenLaid()) {
        sendPath(m.host, p);
        m.frames(2);
    }
    ASSERT_TRUE(m.step([&] {
        for (Peer* p : m.all) {
            if (cmgrOf(*p).run.recordsWritten != 1) {
                return false;
            }
        }
        return true;
    }));
    m.frames(60);
    const std::string cs = cmgrOf(m.host).gs.md5.value_or("");
    ASSERT_EQ(cs.size(), 32u);
    for (Peer* p : m.all) {
        Cmgr& c = cmgrOf(*p);
        EXPECT_TRUE(c.run.ended);
        EXPECT_EQ(c.run.recordsWritten, 1) << "one record per node";
        EXPECT_GE(shared(*p).matchCalls.finished, 1);
        EXPECT_TRUE(c.gs.guessedAll);
        // The record is filed under the generation-time hash: the field is known now.
        lexidice::AState store(p->game.app());
        EXPECT_FALSE(store.isSameFieldPattern(cs));
        store.closeDB();
    }
    // The host found most words: first place, and so the only win.
    EXPECT_TRUE(cmgrOf(m.host).isWin);
    EXPECT_EQ(cmgrOf(m.host).run.lastPosition, 1);
    EXPECT_GT(cmgrOf(m.a).run.lastPosition, 1);
}

/// At the largest text size a client's standings row, its player switch and the shown player's
/// name stand in the grown side panel and top bar, apart and in the window, in both shapes; the
/// switch still walks the players.
TEST(NetworkedMatch, AtTheLargestTextSizeTheStandingsAndThePlayerSwitchFitAndWork) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Match m;
        engine::setUiScalePercent(m.a.game.app().prefs(), 150);
        m.a.game.app().input().setScreenSize(w, h);
        m.start(0);
        m.frames(5);
        engine::App& app = m.a.game.app();
        app.ui().layout();
        const auto rect = [&](const char* name) {
            return m.a.game.find(name)->getComponent<engine::RectTransform>()->screenRect();
        };
        const auto within = [](const engine::UiRect& in, const engine::UiRect& out) {
            return in.min.x >= out.min.x - 0.5f && in.min.y >= out.min.y - 0.5f &&
                   in.max().x <= out.max().x + 0.5f && in.max().y <= out.max().y + 0.5f;
        };
        const engine::UiRect side = rect("side_panel");
        for (const char* part : {"prevp", "pretend_pos", "nextp"}) {
            EXPECT_TRUE(m.a.game.find(part)->activeInHierarchy()) << part;
            EXPECT_TRUE(within(rect(part), side)) << part;
        }
        EXPECT_LE(rect("prevp").max().x, rect("pretend_pos").min.x + 0.5f);
        EXPECT_LE(rect("pretend_pos").max().x, rect("nextp").min.x + 0.5f);
        // The switch is at least as large as the 48-pixel controls of the dialog.
        EXPECT_GE(std::min(rect("nextp").size.x, rect("nextp").size.y), 48.0f);
        EXPECT_TRUE(within(rect("cur_player_cap"), rect("top_bar")));
        const auto stops = app.ui().keyFocus().stops();
        EXPECT_TRUE(std::find(stops.begin(), stops.end(), m.a.game.find("nextp")) != stops.end());

        const std::string first = m.a.game.text("cur_player_cap");
        m.a.game.click("nextp");
        m.frames(3);
        EXPECT_NE(m.a.game.text("cur_player_cap"), first);
        m.a.game.click("prevp");
        m.frames(3);
        EXPECT_EQ(m.a.game.text("cur_player_cap"), first);
    }
}

TEST(NetworkedMatch, ErrorLimitTwoWaitsForTheOthersThenEndsForEveryone) {
    Match m;
    m.start(2);
    for (const char* w : {"QXZ", "ZQX"}) {
        send(m.a, w);
        m.frames(20);
    }
    ASSERT_TRUE(m.step([&] { return player(m.host, me(m.a))->isGainLimit.get(); }));
    m.frames(10);
    EXPECT_EQ(player(m.b, me(m.a))->ec.get(), 2);
    EXPECT_EQ(cmgrOf(m.a).gs.errcnt, 2);
    EXPECT_EQ(m.a.game.text("load_bar_text"), lexidice::kGainLimitWait);
    EXPECT_FALSE(m.a.game.find("save_im")->activeSelf()) << "no disk picture on the wait";
    EXPECT_TRUE(cmgrOf(m.a).mcr->rotLocked()) << "no more touches";
    EXPECT_FALSE(cmgrOf(m.a).run.ended);

    for (const char* w : {"QXZ", "ZQX", "XZQ", "QZX"}) {
        send(m.b, w);
        m.frames(20);
        send(m.host, w);
        m.frames(20);
    }
    ASSERT_TRUE(m.step([&] {
        for (Peer* p : m.all) {
            if (!cmgrOf(*p).run.ended) {
                return false;
            }
        }
        return true;
    }));
    for (Peer* p : m.all) {
        EXPECT_GE(shared(*p).matchCalls.finished, 1) << "RpcFinished(0) on every node";
        EXPECT_EQ(cmgrOf(*p).run.recordsWritten, 1);
    }
    // The last player to reach the limit (the host) reads the end banner, not the wait.
    m.frames(10);
    for (Peer* p : m.all) {
        EXPECT_NE(p->game.text("load_bar_text"), lexidice::kGainLimitWait);
    }
}

TEST(NetworkedMatch, NoErrorLimitNeverEndsItAndADroppedClientKeepsItsRow) {
    Match m;
    m.start(0);
    EXPECT_EQ(cmgrOf(m.a).gs.errlim, -1) << "a client holds -1 for none";
    for (int i = 0; i < 4; ++i) {
        send(m.a, "QXZ");
        m.frames(20);
    }
    ASSERT_TRUE(m.step([&] { return player(m.b, me(m.a))->ec.get() == 4; }));
    EXPECT_FALSE(player(m.host, me(m.a))->isGainLimit.get());
    for (Peer* p : m.all) {
        EXPECT_FALSE(cmgrOf(*p).run.ended);
    }

    const std::string gone = me(m.b);
    m.b.node().disconnect(netlayer::kServerConnection);
    m.all = {&m.host, &m.a};
    ASSERT_TRUE(m.step([&] { return player(m.a, gone) == nullptr; }));
    for (Peer* p : m.all) {
        const auto& rows = cmgrOf(*p).uFin;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].playerName, gone);
        // Its connection's number alone would not say who went.
        EXPECT_TRUE(p->game.app().log().contains(gone + " left the match."));
    }
    // The others play on.
    const lexidice::Path next = m.unseenLaid().front();
    sendPath(m.a, next);
    ASSERT_TRUE(m.step([&] { return player(m.host, me(m.a))->wc.get() == 1; }));
    EXPECT_FALSE(cmgrOf(m.host).run.ended);
}

TEST(NetworkedMatch, TheHostTrustsNoClient) {
    Match m;
    m.start(0);
    GP* own = player(m.a, me(m.a));
    ASSERT_TRUE(own != nullptr && own->isLocalPlayer());
    const lexidice::Path laid = m.unseenLaid().front();
    const std::int16_t n = static_cast<std::int16_t>(cmgrOf(m.host).gs.sz);
    std::vector<std::int16_t> off = laid.x;
    off.back() = n;
    std::vector<std::int16_t> more = laid.x;
    more.push_back(0);
    m.host.game.app().log().takeCaptured();

    // Each goes over the wire through the client's own match player.
    own->CmdWordConfirm(*laid.word, me(m.b), laid.x, laid.y); // someone else's name
    own->CmdWordConfirm(*laid.word, me(m.a), off, laid.y);    // a cell off the field
    own->CmdWordConfirm(*laid.word, me(m.a), more, laid.y);   // more cells than letters
    own->CmdWordConfirm(std::string(n + 1, 'A'), me(m.a), std::vector<std::int16_t>(n + 1, 0),
                        std::vector<std::int16_t>(n + 1, 0)); // longer than the field
    own->CmdPlayerReady(me(m.b));
    own->CmdIsGain(me(m.b));
    own->CmdHintRenew(me(m.b));
    own->CmdFinished(1);
    own->CmdFinished(0);
    for (int i = 0; i < 200; ++i) {
        own->CmdWordConfirm("QXZ", me(m.a), {0, 1, 2}, {0, 0, 0});
    }
    m.frames(120);

    GP* aOnHost = player(m.host, me(m.a));
    GP* bOnHost = player(m.host, me(m.b));
    EXPECT_EQ(bOnHost->wc.get(), 0);
    EXPECT_EQ(bOnHost->hc.get(), 0);
    EXPECT_FALSE(bOnHost->isGainLimit.get());
    EXPECT_EQ(aOnHost->wc.get(), 0);
    // The three faulty traces are errors of the sender; the flood is cut at the judge's queue.
    EXPECT_GE(aOnHost->ec.get(), 3);
    EXPECT_LE(aOnHost->ec.get(), 3 + static_cast<int>(GP::kMostWaitingWords) + 256);
    for (Peer* p : m.all) {
        EXPECT_FALSE(cmgrOf(*p).run.ended);
        for (const lexidice::Path& path : cmgrOf(*p).gs.lst) {
            if (path.word == laid.word) {
                EXPECT_FALSE(path.isSeen) << "no faulty trace found the word";
            }
        }
    }
    EXPECT_TRUE(m.host.game.app().log().contains("names the player"));
    EXPECT_TRUE(m.host.game.app().log().contains("the match is not over; dropped"));

    // The honest players' match goes on.
    sendPath(m.b, laid);
    ASSERT_TRUE(m.step([&] { return player(m.a, me(m.b))->wc.get() == 1; }));
}

} // namespace

namespace {

TEST(NetworkedMatch, AHostThatStopsEndsTheMatchOnEveryClient) {
    Match m;
    m.start(0);
    // The host's node goes, as when its process ends: nobody steps it again.
    m.host.node().stop();
    m.all = {&m.a, &m.b};
    for (Peer* p : m.all) {
        ASSERT_TRUE(m.step([&] { return p->text("load_bar_text") == "Terminated by server!"; }));
        // The match's banner says it alone: the lobby's role choice and message stay hidden.
        EXPECT_FALSE(p->shown("infoPanel"));
        EXPECT_FALSE(p->shown("mainMenuPanel"));
    }
    for (Peer* p : m.all) {
        EXPECT_TRUE(cmgrOf(*p).run.ended);
        EXPECT_EQ(cmgrOf(*p).run.recordsWritten, 0) << "a match cut short is not recorded";
    }
    ASSERT_TRUE(m.step([&] {
        for (Peer* p : m.all) {
            if (p->game.cmgr() != nullptr || p->game.app().screens().current() != "Scenes/menu" ||
                p->game.find("LobbyManager") != nullptr) {
                return false;
            }
        }
        return true;
    }));
}

TEST(NetworkedMatch, AClientThatDropsWhileTheOthersAreAtTheLimitEndsTheMatch) {
    Match m;
    m.start(2);
    for (const char* w : {"QXZ", "ZQX"}) {
        send(m.a, w);
        m.frames(20);
        send(m.host, w);
        m.frames(20);
    }
    ASSERT_TRUE(m.step([&] {
        return player(m.host, me(m.a))->isGainLimit.get() &&
               player(m.host, me(m.host))->isGainLimit.get();
    }));
    m.frames(30);
    EXPECT_FALSE(cmgrOf(m.host).run.ended) << "B plays on";

    const std::string gone = me(m.b);
    m.b.node().disconnect(netlayer::kServerConnection);
    m.all = {&m.host, &m.a};
    ASSERT_TRUE(m.step([&] { return cmgrOf(m.host).run.ended && cmgrOf(m.a).run.ended; }));
    for (Peer* p : m.all) {
        EXPECT_GE(shared(*p).matchCalls.finished, 1) << "RpcFinished(0) on the node";
        ASSERT_EQ(cmgrOf(*p).uFin.size(), 1u);
        EXPECT_EQ(cmgrOf(*p).uFin[0].playerName, gone);
    }
    ASSERT_TRUE(m.step([&] { return cmgrOf(m.host).run.recordsWritten == 1; }));

    // A word that reaches the host after the end is not judged, and the host says so.
    const lexidice::Path late = m.unseenLaid().front();
    sendPath(m.a, late);
    ASSERT_TRUE(m.step([&] {
        return m.host.game.app().log().contains("CmdWordConfirm '" + *late.word + "' from " +
                                                me(m.a) + ": the match has ended; dropped.");
    }));
    EXPECT_EQ(player(m.host, me(m.a))->wc.get(), 0);
}

} // namespace
