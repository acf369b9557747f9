// A lobby peer for tests: one game App on 127.0.0.1 on the lobby screen, with helpers that host,
// join and press the controls of the player list by name; and stepping several peers in turn.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game_app.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace net_test {

using lexidice::LobbyManager;
using lexidice::LobbyPlayer;
using nlohmann::json;

// Every lookup comes back empty, so a join by name fails in the resolver itself and a test of that
// error needs no DNS server.
class NoNames : public netlayer::Resolver {
public:
    std::optional<netlayer::Ipv4> resolve(const std::string&) override { return std::nullopt; }
};

struct Peer {
    Peer() {
        // These settings go in before the menu scene loads below, so the lobby starts with the
        // loopback binding, the numeric resolver and the fixed address list already in place.
        netlayer::Node& node = netlayer::Node::of(game.app());
        node.settings().bindAddress = {127, 0, 0, 1};
        node.settings().connectTimeout = 2.0;
        node.setResolver(std::make_unique<netlayer::NumericResolver>());
        lexidice::LobbyShared::of(game.app()).addresses =
            std::make_unique<lexidice::FixedAddresses>(std::vector<std::string>{"127.0.0.1"});
        game.run(R"({"load": "Scenes/mpmenu"})");
        game.run(R"({"frames": 2})");
    }
    netlayer::Node& node() { return netlayer::Node::of(game.app()); }
    std::vector<LobbyPlayer*> players() { return lexidice::lobbyPlayers(game.app()); }
    // Null until this node has its own entry, which comes some frames after host() or join();
    // tests step until it is set before they use it.
    LobbyPlayer* local() {
        for (LobbyPlayer* p : players()) {
            if (p->isLocalPlayer()) {
                return p;
            }
        }
        return nullptr;
    }
    // Compares exactly, case included, against this node's copies, so the same name can be found
    // on one peer and still be missing on another.
    LobbyPlayer* named(const std::string& name) {
        for (LobbyPlayer* p : players()) {
            if (p->playerName.get() == name) {
                return p;
            }
        }
        return nullptr;
    }
    /// What the object shows: a field's text, else the first text at or under it.
    std::string text(const std::string& name) {
        engine::GameObject* o = game.find(name);
        if (o == nullptr) {
            // A marker instead of an empty string: a failed comparison then prints which object
            // was missing.
            return "<no object " + name + ">";
        }
        if (auto* field = o->getComponent<engine::InputField>()) {
            return field->text();
        }
        auto* t = o->getComponentInChildren<engine::Text>(true);
        return t == nullptr ? "<no text " + name + ">" : t->text.str();
    }
    /// Types into the local player's name field as the player would.
    void typeName(const std::string& name) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(local(), nullptr);
        const std::string field = "PlayerInfo" + std::to_string(local()->slot()) + "/name";
        game.run(json{{"type", {field, name}}}.dump());
    }
    bool shown(const std::string& name) {
        // The lookup takes in inactive objects, so a hidden one is found and judged by
        // LobbyManager::shown.
        return LobbyManager::shown(game.app().world().findIncludingInactive(name));
    }
    // The panel is opened first because the sliders belong to it. Port 0 takes any free port, so
    // callers read the real one from node().port(). The time of 23 shows as 0:25:00, being rounded
    // up to a multiple of 5, and a density of 0.159 shows as 15%.
    void host(int players, int errors = 0) {
        game.click("srvShow");
        game.run(json{{"slider", {"p_cnt_sld", players}}}.dump());
        game.run(R"({"slider": ["t_lim_sld", 23]})");
        game.run(json{{"slider", {"e_lim_sld", errors}}}.dump());
        game.run(R"({"slider": ["den", 0.159]})");
        game.run(R"({"type": ["InputPort", "0"]})");
        game.click("PlayAndHostButton");
    }
    void join(std::uint16_t port, const std::string& address = "127.0.0.1") {
        game.click("cliShow");
        game.run(json{{"type", {"InputField", address}}}.dump());
        game.run(json{{"type", {"InputPort", std::to_string(port)}}}.dump());
        game.click("JoinButton");
    }
    // A null player, a missing row or a missing part all count as not shown, so this can be polled
    // while rows are still being built.
    bool rowShows(LobbyPlayer* p, const char* part) {
        engine::GameObject* row = p == nullptr ? nullptr : p->row();
        engine::Transform* t = row == nullptr ? nullptr : row->transform().find(part);
        return t != nullptr && LobbyManager::shown(&t->gameObject());
    }
    // Looks for the part under this player's own row, since every row names its buttons alike. The
    // row must already exist.
    void press(LobbyPlayer* p, const char* part) {
        ASSERT_NE(p, nullptr);
        engine::Transform* t = p->row()->transform().find(part);
        ASSERT_NE(t, nullptr);
        t->gameObject().getComponent<engine::Button>()->press();
    }

    testing_support::GameApp game;
};

// Tests the condition before each round and once after the last, so a change made by the final
// frame still counts. The default 900 rounds are 15 seconds of game time. A condition that stays
// false runs exactly `rounds` frames on each peer, in list order.
inline bool stepUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done,
                      int rounds = 900) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) {
            return true;
        }
        for (Peer* p : peers) {
            p->game.app().frame(1.0 / 60.0);
        }
    }
    return done();
}

} // namespace net_test
