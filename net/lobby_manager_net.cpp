// LobbyManager: what it does on the network node's events, the settings tiles and the start
// countdown.
#include "engine/app.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/world.h"
#include "net/gp.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_rules.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"
#include "persistent/settings.h"

#include <cmath>

namespace lexidice {

// Binds the lobby to the network node and carries it from host start or join to the match screen.
// The node reports hosting, connections, removals, readiness and screen changes through callbacks,
// and each handler then updates panels, tiles or player entries. Settings and countdown seconds go
// out as calls on the occupied entries, while the node's own screen change starts the match. The
// back action is set on hosting or joining and again on return to the lobby, and isInGame decides
// how a lost connection is shown. The spawners capture the App rather than this manager, whereas
// the event handlers capture this, so the manager must outlive its bindings.
void LobbyManager::bindNodeEvents() {
    netlayer::Node& n = node();
    n.registerSpawner(LobbyPlayer::kKind, [a = &app()]() -> netlayer::NetObject* {
        return &LobbyShared::of(*a).makeEntry(*a);
    });
    n.registerSpawner(GP::kKind, [a = &app()]() -> netlayer::NetObject* {
        return &LobbyShared::of(*a).makeMatchPlayer(*a);
    });
    netlayer::NodeEvents& e = n.events();
    e.hostStarted = [this] { onHostStarted(); };
    e.clientConnected = [this](netlayer::ConnectionId id) { onClientConnected(id); };
    e.clientDisconnected = [this](netlayer::ConnectionId) { onClientDisconnected(); };
    e.clientError = [this](netlayer::ConnectionId, netlayer::ErrorCode code) {
        onClientError(code);
    };
    e.createLobbyEntry = [this](netlayer::ConnectionId id, std::int32_t controller) {
        return onCreateLobbyEntry(id, controller);
    };
    e.lobbyPlayerRemoved = [this](netlayer::ConnectionId, std::int32_t) { onPlayerRemoved(); };
    e.serverDisconnected = [this](netlayer::ConnectionId) { onServerDisconnected(); };
    e.allPlayersReady = [this] { onAllPlayersReady(); };
    e.screenLoadedForConnection = [this](netlayer::ConnectionId id, const std::string& screen) {
        onScreenLoadedForConnection(id, screen);
    };
    e.screenChanged = [this](const std::string& screen) { onScreenChanged(screen); };
}

// Slots may be null or hold another kind of entry. The dynamic_cast gives null for both, so
// callers get existing LobbyPlayers only and need no check of their own.
void LobbyManager::forEachOccupied(const std::function<void(LobbyPlayer&)>& fn) const {
    for (netlayer::LobbyEntry* slot : node().lobbySlots()) {
        if (auto* p = dynamic_cast<LobbyPlayer*>(slot)) {
            fn(*p);
        }
    }
}

void LobbyManager::onHostStarted() {
    ChangeTo(lobbyPanel());
    // The back action depends on the role: here it stops hosting, while a joined client gets
    // StopClientClbk in onClientConnected. leaveMatch later runs whichever is set.
    backDelegate = [this] { StopHostClbk(); };
    SetServerInfo("Hosting",
                  node().hostAddress().empty() ? findLocaNetworkInterface() : node().hostAddress());
    // The flag is cleared on the component found in the world by name, inactive objects included.
    // If the object or the component is absent, the flag is left as it was.
    if (engine::GameObject* o = app().world().findIncludingInactive("LobbyManager")) {
        if (auto* m = o->getComponent<LobbyManager>()) {
            m->isClnt = false;
        }
    }
    startTask(settingsTiles());
    setLobbyBoardRight(0.46f);
}

engine::Task LobbyManager::settingsTiles() {
    // The values are written once, before the first turn, so the tiles already carry the present
    // settings when they begin to move.
    fillTiles(p_cnt, fieldsz, allow_hints, allow_slash, density, t_lim_val, e_lim_val);
    while (true) {
        // A tile that is absent is skipped, and the others still turn by one degree about the y
        // axis per pass.
        for (const char* name : kTiles) {
            if (engine::GameObject* tile = app().world().findIncludingInactive(name)) {
                tile->transform().rotate(glm::vec3(0, 1, 0), -1.0f);
            }
        }
        // Waiting here spreads the turn over frames. Without it the loop would run to its end
        // within one frame and no movement would be seen.
        co_await engine::NextFrame{};
        engine::GameObject* hint = app().world().findIncludingInactive("sync_hint");
        // The sync_hint tile alone decides when all of them stop: the loop ends once its y angle
        // reads below zero. If it is missing the loop also ends, since nothing else would stop it.
        if (hint == nullptr || hint->transform().localEulerAngles().y < 0.0f) {
            break;
        }
    }
}

void LobbyManager::onClientConnected(netlayer::ConnectionId id) {
    turn(obj(infoPanel_), false);
    infoAction_ = {};
    // The handler is registered for this connection id, so each new connection needs its own
    // registration.
    node().setMessageHandler<>(id, MsgKicked, [this] { KickedMessageHandler(); });
    // On the host this part is skipped, so the panel, the back action and the "Hosting" text set
    // by onHostStarted stay in place.
    if (!node().isHost()) {
        ChangeTo(lobbyPanel());
        backDelegate = [this] { StopClientClbk(); };
        SetServerInfo("Client", node().hostAddress());
    }
    turn(app().world().findIncludingInactive("exit"), false);
    turnTiles(true);
    setLobbyBoardRight(0.46f);
}

netlayer::LobbyEntry* LobbyManager::onCreateLobbyEntry(netlayer::ConnectionId, std::int32_t) {
    netlayer::Node& n = node();
    LobbyPlayer& entry = LobbyShared::of(app()).makeEntry(app());
    const int players = n.numPlayers();
    // The count is tested with one added. With minPlayers 2 and numPlayers 1, 1 + 1 >= 2 holds and
    // the ready button is shown; with numPlayers 0 it is the waiting button. The new entry is
    // toggled directly because the node receives it only through the return below.
    entry.ToggleJoinButton(players + 1 >= n.lobby().minPlayers);
    forEachOccupied([&](LobbyPlayer& p) {
        p.RpcUpdateRemoveButton();
        p.ToggleJoinButton(players + 1 >= n.lobby().minPlayers);
        // The settings are sent again on each join, through the entries already in the slots. The
        // argument order must match the handler registered in LobbyPlayer's constructor.
        p.RpcSendSettings(p_cnt, fieldsz, allow_hints, allow_slash, density, t_lim_val, e_lim_val);
    });
    return &entry;
}

void LobbyManager::onPlayerRemoved() {
    netlayer::Node& n = node();
    const int players = n.numPlayers();
    forEachOccupied([&](LobbyPlayer& p) {
        p.RpcUpdateRemoveButton();
        p.ToggleJoinButton(players + 1 >= n.lobby().minPlayers);
    });
}

void LobbyManager::onServerDisconnected() {
    netlayer::Node& n = node();
    const int players = n.numPlayers();
    forEachOccupied([&](LobbyPlayer& p) {
        p.RpcUpdateRemoveButton();
        p.ToggleJoinButton(players >= n.lobby().minPlayers);
    });
}

void LobbyManager::onAllPlayersReady() {
    bool all = true;
    // Empty slots do not count against readiness, because forEachOccupied passes them over. One
    // entry that is not ready keeps the countdown from starting.
    forEachOccupied([&](LobbyPlayer& p) { all = all && p.readyToBegin(); });
    if (all) {
        startTask(countdown());
    }
}

// Counts down in frame time but sends a call only when the whole second changes. From 5.0, a first
// frame of 0.02 leaves 4.98, whose floor is 4, so 4 is sent at once and then nothing until the
// value drops below 4. A start value of zero or less skips the loop and changes the screen
// straight away.
engine::Task LobbyManager::countdown() {
    double remaining = prematchCountdown;
    int last = static_cast<int>(std::floor(remaining));
    while (remaining > 0) {
        co_await engine::NextFrame{};
        remaining -= app().clock().deltaTime();
        if (const int now = static_cast<int>(std::floor(remaining)); now != last) {
            last = now;
            forEachOccupied([&](LobbyPlayer& p) { p.RpcUpdateCountdown(last); });
        }
    }
    // The last frame usually takes the remainder below zero: -0.01 has floor -1, and the loop
    // sends that. This closing call leaves the displays at 0 before the screen changes.
    forEachOccupied([](LobbyPlayer& p) { p.RpcUpdateCountdown(0); });
    node().changeEveryNodeToScreen(kPlayScreen);
}

void LobbyManager::onClientDisconnected() {
    // In a match the match screen tells the player itself and then leaves for the menu; the
    // role choice and the lobby's message would only stand over the match until then.
    const bool inMatch = isInGame;
    ChangeTo(inMatch ? nullptr : mainMenuPanel());
    client_or_server(2);
    turnTiles(false);
    setLobbyBoardRight(1.0f);
    if (engine::GameObject* o = app().world().findIncludingInactive("settings")) {
        if (auto* s = o->getComponent<Settings>()) {
            s->setAudioFromRes(true, "menuc", true);
        }
    }
    if (!inMatch) {
        showInfo("Terminated by server!", "OK");
    }
}

void LobbyManager::onClientError(netlayer::ErrorCode code) {
    ChangeTo(mainMenuPanel());
    showInfo("Client error! " + lobby::clientErrorText(static_cast<int>(code)), "Close");
    client_or_server(2);
}

void LobbyManager::KickedMessageHandler() {
    showInfo("Kicked by Server", "Close");
    // The kicked node closes its own connection to the server, after the message has been put up.
    node().disconnect(netlayer::kServerConnection);
}

void LobbyManager::onScreenChanged(const std::string& screen) {
    if (screen == kLobbyScreen) {
        // isInGame still holds the state before this change, so it tells a return from a match
        // from a first arrival in the lobby. It must be read before it is cleared below.
        if (isInGame) {
            ChangeTo(lobbyPanel());
            // The back action is chosen anew from the node's present role, so that leaving the
            // lobby after a match stops the host or the client as fits.
            backDelegate = node().isHost() ? std::function<void()>([this] { StopHostClbk(); })
                                           : std::function<void()>([this] { StopClientClbk(); });
        } else {
            ChangeTo(mainMenuPanel());
        }
        turn(obj(topPanel_), true);
        isInGame = false;
        return;
    }
    ChangeTo(nullptr);
    // On any screen other than the lobby, the object is looked up by name and may already be gone,
    // in which case nothing is destroyed.
    if (engine::GameObject* menu = app().world().findIncludingInactive("LobbyMenuUI")) {
        app().world().destroy(*menu);
    }
    isInGame = true;
    turn(obj(topPanel_), false);
}

} // namespace lexidice
