// A host and clients, each its own game App, on 127.0.0.1, stepped in turn: joining, the
// settings on the tiles, colours, names, ready, the countdown into the match screen, and the
// ways a lobby ends (kick, the host stopping, a closed port, a name that does not resolve).
#include "engine/scene/audio_source.h"
#include "engine/screens.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "game_app.h"
#include "lobby_peer.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"
#include "persistent/settings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using namespace net_test;

TEST(Lobby, ThreePlayersJoinGetReadyAndReachTheMatchTogether) {
    Peer host, a, b;
    host.host(3);
    ASSERT_TRUE(stepUntil({&host}, [&] { return host.local() != nullptr; }));
    // Read only once the host is up: it asked for port 0, so the number is not known earlier.
    const std::uint16_t port = host.node().port();
    EXPECT_EQ(host.text("statusInfo"), "Hosting");
    EXPECT_EQ(host.text("t_lim"), "TIME 0:25:00");

    a.join(port);
    // No stepUntil comes between the join and this check: the message must be up before the host
    // has had a turn to answer.
    EXPECT_EQ(a.text("infoText"), "Connecting...");
    // The entry count, the name and the colour are waited for together, because an entry can be
    // present before its values are the final ones.
    ASSERT_TRUE(stepUntil({&host, &a}, [&] {
        return a.players().size() == 2 && a.named("PLAYER1") != nullptr &&
               a.local()->playerColor.get() == LobbyPlayer::Colors[2];
    }));
    // The host's settings on the client's tiles.
    EXPECT_EQ(a.text("sync_tlim"), "TIMELIM\n0:25:00");
    EXPECT_EQ(a.text("sync_elim"), "ERORRS\n-");
    EXPECT_EQ(a.text("sync_den"), "DEN.\n15%");
    EXPECT_EQ(a.text("sync_seats"), "SEATS\n3");
    EXPECT_EQ(LobbyPlayer::GetLobbyStaticVars(a.game.app(), 0), 3);
    EXPECT_EQ(LobbyPlayer::GetLobbyStaticVars(a.game.app(), 2), -1);
    EXPECT_EQ(a.text("statusInfo"), "Client");
    // The first (white) entry got red, the second cyan; the host's name from its row count.
    EXPECT_EQ(host.local()->playerName.get(), "PLAYER0");
    EXPECT_EQ(host.local()->playerColor.get(), LobbyPlayer::Colors[1]);
    // Two of three: the host's copies show the waiting button.
    EXPECT_FALSE(host.rowShows(host.local(), "ready"));
    EXPECT_TRUE(host.rowShows(host.local(), "waiting"));

    // Red moves on to blue, past the cyan the client holds.
    host.press(host.local(), "color");
    EXPECT_EQ(host.local()->playerColor.get(), LobbyPlayer::Colors[3]);

    // A taken name is refused, whatever its case; another is stored upper-cased, on every node.
    host.typeName("Anna");
    ASSERT_TRUE(stepUntil({&host, &a}, [&] { return a.named("ANNA") != nullptr; }));
    a.typeName("anna");
    // A refusal gives no event to wait for, so the condition is constantly false and all 20 rounds
    // run, giving a wrongly accepted name time to spread. The result is ignored on purpose; the
    // two checks after it decide.
    stepUntil(
        {&host, &a}, [] { return false; }, 20);
    EXPECT_NE(host.named("PLAYER1"), nullptr);
    EXPECT_EQ(a.local()->playerName.get(), "PLAYER1");
    a.typeName("bob");
    ASSERT_TRUE(stepUntil({&host, &a}, [&] { return a.named("BOB") && host.named("BOB"); }));

    // By now the host holds colour 3 and the first client colour 2. A new entry starts from white
    // and takes the first free step, which is 1 again.
    b.join(port);
    // The third entry reuses the red the host gave up.
    ASSERT_TRUE(stepUntil({&host, &a, &b}, [&] {
        return b.players().size() == 3 && b.local() &&
               b.local()->playerColor.get() == LobbyPlayer::Colors[1];
    }));
    // The third entry fills the last of the three seats, which turns the host's waiting button
    // into the ready one.
    ASSERT_TRUE(stepUntil({&host, &a, &b}, [&] { return host.rowShows(host.local(), "ready"); }));

    for (Peer* p : {&host, &a, &b}) {
        p->press(p->local(), "ready");
    }
    // One set per peer of the distinct countdown texts it showed. A set, because the same text
    // stays up for many rounds.
    std::vector<std::set<std::string>> seen(3);
    std::vector<Peer*> all{&host, &a, &b};
    // The condition also does the recording: it runs before every round and visits all peers
    // without leaving early, so no text is missed on a peer that lags behind another. 1200 rounds
    // are 20 seconds of game time, room for the countdown and the change of screen.
    ASSERT_TRUE(stepUntil(
        all,
        [&] {
            bool done = true;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (all[i]->shown("countdownPanel")) {
                    seen[i].insert(all[i]->text("countdownText"));
                }
                done = done && all[i]->game.app().screens().current() == LobbyManager::kPlayScreen;
            }
            return done;
        },
        1200));
    // The sets must be equal, so a skipped number fails, and so does an extra one such as 5 or 0.
    for (const auto& s : seen) {
        EXPECT_EQ(s, (std::set<std::string>{"Match Starting in 4", "Match Starting in 3",
                                            "Match Starting in 2", "Match Starting in 1"}));
    }
    for (Peer* p : all) {
        EXPECT_FALSE(p->shown("topPanel"));
        EXPECT_EQ(p->players().size(), 3u) << "the entries live on into the match";
    }
}

TEST(Lobby, KickedClientAndAHostThatStops) {
    Peer host, a, b;
    host.host(3);
    ASSERT_TRUE(stepUntil({&host}, [&] { return host.local() != nullptr; }));
    a.join(host.node().port());
    // The second client joins only after the first has its name on the host, which fixes who is
    // PLAYER1 and who is PLAYER2.
    ASSERT_TRUE(stepUntil({&host, &a}, [&] { return host.named("PLAYER1") != nullptr; }));
    b.join(host.node().port());
    ASSERT_TRUE(stepUntil({&host, &a, &b}, [&] {
        return host.named("PLAYER2") != nullptr && a.players().size() == 3 &&
               b.players().size() == 3;
    }));
    // Each App has its own LobbyPlayer objects, so a.local() cannot be pressed on the host. The
    // host's copy is found by its name, and the connection check leaves out the host's own entry.
    LobbyPlayer* aOnHost = nullptr;
    for (LobbyPlayer* p : host.players()) {
        if (p->ownerConnection() != netlayer::kLocalConnection &&
            p->playerName.get() == a.local()->playerName.get()) {
            aOnHost = p;
        }
    }
    ASSERT_NE(aOnHost, nullptr);
    host.press(aOnHost, "remove");
    // Both ends are waited for: the client has its message, and the host has dropped the entry
    // from its list.
    ASSERT_TRUE(stepUntil({&host, &a, &b}, [&] {
        return a.text("infoText") == "Kicked by Server" && host.players().size() == 2;
    }));
    EXPECT_FALSE(a.node().isClientActive());

    // The kicked peer is no longer stepped from here on; only the host and the remaining client
    // take part in the shutdown.
    host.game.click("backButton");
    ASSERT_TRUE(
        stepUntil({&host, &b}, [&] { return b.text("infoText") == "Terminated by server!"; }));
    // The message stands over the role choice: the panel and the button behind it are both shown,
    // so the player is already out of the lobby.
    EXPECT_TRUE(b.shown("infoPanel"));
    EXPECT_TRUE(b.shown("srvShow"));
    auto* settings = b.game.find("settings")->getComponent<lexidice::Settings>();
    ASSERT_NE(settings->as_amb, nullptr);
    EXPECT_EQ(settings->as_amb->clip(), "Audio/menuc");
    EXPECT_TRUE(host.shown("srvShow"));
}

TEST(Lobby, ClientErrorsForAClosedPortAndANameThatDoesNotResolve) {
    Peer a, b;
    // A port nobody listens on: one a host took and gave up.
    std::uint16_t closed = 0;
    {
        // The probe lives in its own block so that the whole App is gone, not just its host,
        // before the join is tried. Only the port number outlives it.
        Peer probe;
        ASSERT_TRUE(probe.node().startHost(0));
        closed = probe.node().port();
        probe.node().stop();
    }
    a.join(closed);
    // The connectTimeout of 2.0 that Peer sets has to run out within stepUntil's 900 rounds for
    // this text to appear.
    ASSERT_TRUE(stepUntil({&a}, [&] { return a.text("infoText") == "Client error! timeout"; }));
    EXPECT_TRUE(a.shown("srvShow"));

    // Replaces the numeric resolver that Peer installed, and must come before the join that uses
    // it. The port given below plays no part, since the attempt ends at the name.
    b.node().setResolver(std::make_unique<NoNames>());
    b.join(7777, "lobby.invalid");
    ASSERT_TRUE(
        stepUntil({&b}, [&] { return b.text("infoText") == "Client error! server not found"; }));
}

TEST(Lobby, GoingBackFromEitherSettingsPanel) {
    Peer p;
    p.game.click("cliShow");
    EXPECT_TRUE(p.shown("JoinButton"));
    EXPECT_EQ(p.text("InputField"), "Write server IP or HOSTNAME");
    p.game.click("backButton");
    EXPECT_FALSE(p.shown("JoinButton"));
    EXPECT_FALSE(p.shown("InputField"));
    EXPECT_TRUE(p.shown("exit"));
    p.game.click("srvShow");
    EXPECT_TRUE(p.shown("den"));
    EXPECT_EQ(p.text("chrole"), "SERVER SETTINGS");
    // Too large a number is brought down to 65535, both in the field's own text and in the node's
    // port. The empty text typed next is no port at all, so the node keeps 65535.
    p.game.run(R"({"type": ["InputPort", "70000"]})");
    EXPECT_EQ(p.text("InputPort"), "65535");
    EXPECT_EQ(p.node().port(), 65535);
    p.game.run(R"({"type": ["InputPort", ""]})");
    EXPECT_EQ(p.node().port(), 65535);
    p.game.click("backButton");
    // The list mixes controls of the host's panel with the port field that both panels share, so
    // nothing of either may stay behind after going back.
    for (const char* name : {"den", "PlayAndHostButton", "IP", "dir_btn", "InputPort"}) {
        EXPECT_FALSE(p.shown(name)) << name;
    }
    EXPECT_TRUE(p.shown("cliShow"));
}

TEST(Lobby, PanelsListAndTilesLayOutInAWideAndATallWindow) {
    const struct {
        int w, h;
        float listWidth; // at least
    } shapes[] = {{1280, 720, 540.0f}, {720, 1280, 680.0f}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Peer p;
        p.game.app().input().setScreenSize(s.w, s.h);
        // Runs a frame and then lays out before reading, so the rectangle reflects the click or
        // typing just done. It is returned by value, so earlier measurements stay as they were
        // while the screen changes.
        auto rect = [&](const std::string& name) {
            p.game.run(R"({"frames": 1})");
            p.game.app().ui().layout();
            return p.game.find(name)->getComponent<engine::RectTransform>()->screenRect();
        };
        // Two rectangles overlap only if their common part is more than half a unit in both
        // directions. Tiles that share an edge, or meet with a rounding error, therefore pass.
        auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
            const engine::UiRect both = a.intersect(b);
            return both.size.x > 0.5f && both.size.y > 0.5f;
        };
        auto inside = [](const engine::UiRect& inner, const engine::UiRect& outer) {
            return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
                   inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
        };
        // The client's panel holds the address row and JOIN under its title and no more.
        p.game.click("cliShow");
        // The same object serves both roles: here it must be under 300 high, and after srvShow
        // over 500. Measuring it again below is what shows that it was rearranged.
        const engine::UiRect client = rect("stolbik");
        for (const char* name : {"chrole", "JoinAGame", "InputField", "InputPort", "JoinButton"}) {
            EXPECT_TRUE(inside(rect(name), client)) << name;
        }
        EXPECT_LT(client.size.y, 300.0f);
        // The y axis points up, so this is the distance from the panel's top edge down to the
        // field's top edge.
        EXPECT_LT(client.max().y - rect("InputField").max().y, 140.0f) << "the fields sit high";
        // A message covers that panel whole.
        p.game.run(R"({"type": ["InputField", "127.0.0.1"]})");
        p.game.run(R"({"type": ["InputPort", "1"]})");
        p.game.click("JoinButton");
        ASSERT_TRUE(p.shown("infoPanel"));
        EXPECT_EQ(p.text("infoText"), "Connecting...");
        // The order matters: the client's panel is the inner one here, as the message has to cover
        // it.
        EXPECT_TRUE(inside(client, rect("infoPanel")));
        p.game.click("infoButton");
        p.game.run(R"({"frames": 2})");
        // Back on the role choice, the host's panel takes its own arrangement back.
        p.game.click("srvShow");
        const engine::UiRect host = rect("stolbik");
        EXPECT_GT(host.size.y, 500.0f);
        for (const char* name : {"p_cnt_sld", "den", "IP", "InputField", "InputPort", "JoinAGame",
                                 "PlayAndHostButton"}) {
            EXPECT_TRUE(inside(rect(name), host)) << name;
        }
        // The lobby: a list wide enough for long names, the tiles clear of it and of each other.
        p.game.run(R"({"type": ["InputPort", "0"]})");
        p.game.click("PlayAndHostButton");
        ASSERT_TRUE(stepUntil({&p}, [&] { return p.local() != nullptr; }));
        const engine::UiRect list = rect("PlayerList");
        EXPECT_GE(list.size.x, s.listWidth);
        // Taken from the local player's row, as every row has a part called name. This goes round
        // the rect helper, so the layout is brought up to date by hand before the width is read.
        engine::Transform* nameField = p.local()->row()->transform().find("name");
        ASSERT_NE(nameField, nullptr);
        p.game.app().ui().layout();
        EXPECT_GE(
            nameField->gameObject().getComponent<engine::RectTransform>()->screenRect().size.x,
            330.0f)
            << "16 characters fit";
        const engine::UiRect window{{0.0f, 0.0f},
                                    {static_cast<float>(s.w), static_cast<float>(s.h)}};
        std::vector<engine::UiRect> tiles;
        for (const char* name : LobbyManager::kTiles) {
            engine::GameObject* tile = p.game.find(name);
            // The tiles stand at an angle, which would distort their screen rectangles. Each is
            // set straight for the measurement and then given its own angle back, so the next one
            // is measured in the usual scene.
            const glm::vec3 turn = tile->transform().localEulerAngles();
            tile->transform().setLocalEulerAngles(glm::vec3(0.0f)); // measured facing the player
            tiles.push_back(rect(name));
            tile->transform().setLocalEulerAngles(turn);
            EXPECT_TRUE(inside(tiles.back(), window)) << name;
            EXPECT_FALSE(overlap(tiles.back(), list)) << name;
        }
        // Starting j after i compares each pair once and never a tile with itself.
        for (size_t i = 0; i < tiles.size(); ++i) {
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                EXPECT_FALSE(overlap(tiles[i], tiles[j]))
                    << LobbyManager::kTiles[i] << " " << LobbyManager::kTiles[j];
            }
        }
    }
}

struct Stop {
    engine::UiRect rect;
    bool stretched; ///< its width follows its parent's
};

/// Each control Tab reaches, by its path from the lobby's board.
std::map<std::string, Stop> stopRects(Peer& p) {
    p.game.run(R"({"frames": 2})");
    std::map<std::string, Stop> out;
    for (engine::GameObject* o : p.game.app().ui().keyFocus().stops()) {
        std::string path = o->name();
        for (const engine::Transform* t = o->transform().parent();
             t != nullptr && t->gameObject().name() != "LobbyCanvas"; t = t->parent()) {
            path = t->gameObject().name() + "/" + path;
        }
        const auto* layout = o->getComponent<engine::RectTransform>();
        // Anchors that differ in x tie both sides to the parent, so the width is the parent's to
        // decide and not the text's.
        out[path] = {layout->screenRect(), layout->anchorMin.x < layout->anchorMax.x};
    }
    return out;
}

bool inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

// Being clear of each other in one direction is enough: tiles side by side may share their whole
// height.
bool apart(const engine::UiRect& a, const engine::UiRect& b) {
    const engine::UiRect both = a.intersect(b);
    return both.size.x <= 0.5f || both.size.y <= 0.5f;
}

TEST(Lobby, AtTheLargestTextSizeAFullListItsTilesAndTheHostsLeavingGrowApartInView) {
    for (const glm::ivec2 s : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        // Each peer is allocated on its own and the vector never grows, so the pointers in `all`
        // and the references to host and client stay valid for the whole pass.
        std::vector<std::unique_ptr<Peer>> peers(6);
        std::vector<Peer*> all;
        for (auto& p : peers) {
            p = std::make_unique<Peer>();
            p->game.app().input().setScreenSize(s.x, s.y);
            all.push_back(p.get());
        }
        Peer& host = *all[0];
        Peer& client = *all[1];
        host.host(6);
        ASSERT_TRUE(stepUntil(all, [&] { return host.local() != nullptr; }));
        // A twelve-character name to fill the row. It is already in upper case, so the exact
        // comparison in named() finds it after the lobby has stored it.
        host.typeName("MAXIMILIAN12");
        // Clients join one at a time, each waiting for its own entry, with every peer stepped
        // meanwhile so that those already in stay connected.
        for (size_t i = 1; i < all.size(); ++i) {
            all[i]->join(host.node().port());
            ASSERT_TRUE(stepUntil(all, [&] { return all[i]->local() != nullptr; }));
        }
        // Measuring starts only when every node has all six entries and the long name; a row
        // arriving later would move the others.
        ASSERT_TRUE(stepUntil(all, [&] {
            return std::all_of(all.begin(), all.end(), [](Peer* p) {
                return p->players().size() == 6 && p->named("MAXIMILIAN12") != nullptr;
            });
        }));
        const engine::UiRect window{{0.0f, 0.0f}, glm::vec2(s)};
        // One host and one client stand for the two layouts: the host has remove buttons in its
        // rows, so more controls must fit there.
        for (Peer* p : {&host, &client}) {
            SCOPED_TRACE(p == &host ? "host" : "client");
            // Both sizes are set explicitly, so the comparison does not depend on the stored
            // preference. The 150 stays on afterwards, and the rows, tiles, countdown and final
            // message are all measured at it.
            engine::setUiScalePercent(p->game.app().prefs(), 100);
            const std::map<std::string, Stop> design = stopRects(*p);
            engine::setUiScalePercent(p->game.app().prefs(), 150);
            const std::map<std::string, Stop> grown = stopRects(*p);
            // The host's row's fields, every remove button on the host, the back button.
            EXPECT_GE(grown.size(), p == &host ? 8u : 4u);
            for (auto a = grown.begin(); a != grown.end(); ++a) {
                // Checked before at(), which throws for an unknown key. It also demands that each
                // control in the enlarged layout was there in the normal one.
                ASSERT_TRUE(design.contains(a->first)) << a->first;
                const engine::UiRect was = design.at(a->first).rect;
                const engine::UiRect now = a->second.rect;
                // A name field takes what its row's buttons leave of the list's width, which a
                // narrow window bounds: it grows in height, as its text does.
                if (a->second.stretched) {
                    EXPECT_GE(now.size.y, 1.4f * was.size.y) << a->first;
                } else {
                    // The area is compared, so a control may grow in one direction only. One of
                    // 100 by 40 has 4000 and needs 5600; 100 by 60 gives 6000 and passes.
                    EXPECT_GE(now.size.x * now.size.y, 1.4f * was.size.x * was.size.y) << a->first;
                }
                EXPECT_TRUE(inside(now, window)) << a->first;
                for (auto b = std::next(a); b != grown.end(); ++b) {
                    EXPECT_TRUE(apart(now, b->second.rect)) << a->first << " " << b->first;
                }
            }
            // Six rows in the list, the tiles beside or under it, all apart and in view.
            auto rect = [&](engine::GameObject& o) {
                return o.getComponent<engine::RectTransform>()->screenRect();
            };
            const engine::UiRect list = rect(*p->game.find("PlayerList"));
            for (LobbyPlayer* player : p->players()) {
                EXPECT_TRUE(inside(rect(*player->row()), list)) << player->playerName.get();
            }
            std::vector<engine::UiRect> tiles;
            for (const char* name : LobbyManager::kTiles) {
                engine::GameObject* tile = p->game.find(name);
                const glm::vec3 turn = tile->transform().localEulerAngles();
                tile->transform().setLocalEulerAngles(glm::vec3(0.0f));
                tiles.push_back(rect(*tile));
                tile->transform().setLocalEulerAngles(turn);
                EXPECT_TRUE(inside(tiles.back(), window)) << name;
                EXPECT_TRUE(apart(tiles.back(), list)) << name;
                // The new tile is already last in the vector, so the bound stops one short of it.
                // With three tiles j takes 0 and 1; with one, the loop does not run.
                for (size_t j = 0; j + 1 < tiles.size(); ++j) {
                    EXPECT_TRUE(apart(tiles[j], tiles.back())) << name;
                }
            }
            // The start's countdown stands in view.
            LobbyManager::s_Singleton(p->game.app())->showCountdown(5);
            EXPECT_TRUE(inside(rect(*p->game.find("countdownPanel")), window));
            LobbyManager::s_Singleton(p->game.app())->showCountdown(0);
        }
        // The host leaves: the client's message and its button stand in view.
        host.game.click("backButton");
        ASSERT_TRUE(
            stepUntil(all, [&] { return client.text("infoText") == "Terminated by server!"; }));
        // Taken before the panel is read, because the two frames inside stopRects let the message
        // settle; button and panel are then measured in the same layout.
        const std::map<std::string, Stop> message = stopRects(client);
        ASSERT_TRUE(message.contains("infoPanel/infoButton"));
        const engine::UiRect panel =
            client.game.find("infoPanel")->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_TRUE(inside(panel, window));
        EXPECT_TRUE(inside(message.at("infoPanel/infoButton").rect, panel));
    }
}

} // namespace
