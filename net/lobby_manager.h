// LobbyManager: the controller of the lobby screen (Scenes/mpmenu) on the object
// "LobbyManager". It offers the host and the client role, takes the host's match options,
// hosts or joins by address and port through the App's network node, keeps the player list of
// LobbyPlayer rows, runs the start countdown when every player is ready and moves every node
// to the match screen. Its object, with the lobby's interface, outlives the screen change; the
// match controller reads the options (MatchOptions; in the lobby 0 means no limit) and destroys
// it when the match is left.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "match/match_network.h"
#include "match/match_options.h"
#include "netlayer/net_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace netlayer {
class LobbyEntry;
class Node;
class NetObject;
} // namespace netlayer

namespace lexidice {

class LobbyPlayer;

/// The hand-over of a joined player from its lobby entry to its match player, on the host.
class LobbyHandoverHook : public engine::ComponentOf<LobbyHandoverHook> {
public:
    static constexpr const char* kTypeName = "LobbyHandoverHook";
    /// Copies the entry's colour, name and counters into the match player before it is
    /// announced; true lets the node make it the connection's player. Without a match player
    /// (none is made yet) there is nothing to copy.
    bool OnLobbyServerSceneLoadedForPlayer(LobbyPlayer& entry, netlayer::NetObject* gamePlayer);
};

class LobbyManager : public engine::ComponentOf<LobbyManager, MatchOptions>, public MatchNetwork {
public:
    static constexpr const char* kTypeName = "LobbyManager";
    static constexpr std::int16_t MsgKicked = 48;
    static constexpr const char* kLobbyScreen = "Scenes/mpmenu";
    static constexpr const char* kPlayScreen = "Scenes/wcube";
    static constexpr const char* kMenuScreen = "Scenes/menu";
    /// The seven settings tiles.
    static constexpr const char* kTiles[7] = {"sync_seats", "sync_sz",   "sync_tlim", "sync_elim",
                                              "sync_hint",  "sync_mdir", "sync_den"};
    // Pictures of "Sprites/GAMEL".
    static constexpr int kHintOn = 15, kHintOff = 10;
    static constexpr int kDirOn = 25, kDirOff = 24;
    static constexpr int kTileHintOn = 14, kTileHintOff = 9;
    static constexpr int kTileDirOn = 16, kTileDirOff = 15;

    LobbyManager();
    LobbyManager(const LobbyManager&) = default;

    /// The App's lobby manager; null when none is running.
    static LobbyManager* s_Singleton(engine::App& app);

    int p_cnt = 2;
    bool isClnt = false;
    bool isTerminate = false;
    float prematchCountdown = 5.0f;
    int _playerNumber = 0;
    std::function<void()> backDelegate;
    bool _isMatchmaking = false;
    bool _disconnectServer = false;
    std::uint64_t _currentMatchID = 0;
    LobbyHandoverHook* _lobbyHooks = nullptr;
    /// The top panel shows the lobby, not a match.
    bool isInGame = false;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Operations bound to the screen's controls.
    void client_or_server(int show_decision);
    void chgMPValues(int switch_);
    void onEditPort();
    void renewIPfield();
    void GoBackButton();
    void toMMenu();
    void PlayAndHost();
    void Join();
    void AddLocalPlayer();
    void RemovePlayer(LobbyPlayer& player);
    void KickPlayer(netlayer::ConnectionId connection);
    void SetServerInfo(const std::string& status, const std::string& host);
    void DisplayIsConnecting();
    void OnPlayersNumberModified(int count);
    std::string findLocaNetworkInterface();
    /// The info panel's button: runs the panel's action, when there is one, and hides it.
    void InfoButton();

    // Back actions.
    void StopHostClbk();
    void StopClientClbk();
    void StopServerClbk();
    void SimpleBackClbk();

    /// Shows `panel` in place of the current one; null shows none.
    void ChangeTo(engine::GameObject* panel);
    engine::GameObject* mainMenuPanel() const { return obj(mainMenuPanel_); }
    engine::GameObject* lobbyPanel() const { return obj(lobbyPanel_); }
    /// The player list's content: one row per entry.
    engine::GameObject* playerListContent() const { return obj(content_); }
    /// The row every entry's row is copied from.
    engine::GameObject* rowTemplate() const { return obj(rowTemplate_); }
    /// Lays the rows out one under the other and gives each its odd or even colour.
    void layOutRows();
    /// Shows the countdown panel with "Match Starting in " + n, or hides it for 0.
    void showCountdown(int n);
    /// Shows the info panel with `text` and a button `caption` that runs `action` when given.
    void showInfo(const std::string& text, const std::string& caption,
                  std::function<void()> action = {});
    void fillTiles(int seats, int sz, bool hints, bool mdir, float den, float t, int e);
    netlayer::Node& node() const;

    // The networked match's side for the match controller (lobby_match.cpp).
    bool isClient() const override;
    int lobbyStaticVar(int v) const override;
    std::optional<GameState> deserialize(std::span<const std::uint8_t> bytes) const override;
    std::optional<std::string> localPlayerName() const override;
    bool sendSynSym(const std::string& me) override;
    bool sendPlayerReady(const std::string& me) override;
    bool sendWordConfirm(const std::string& me, const std::string& w,
                         const std::vector<std::int16_t>& x,
                         const std::vector<std::int16_t>& y) override;
    bool sendHintRenew(const std::string& me) override;
    bool setPlayerLoaded(const std::string& name) override;
    std::vector<MatchPlayerFigures> players() const override;
    bool connectionLost() const override;
    void leaveMatch() override;

    /// Shows (0°) or hides (90° about y) an object edge-on.
    static void turn(engine::GameObject* object, bool in);
    static bool shown(const engine::GameObject* object);

private:
    // lobby_manager.cpp: the screen
    void lookUpObjects();
    void toggle(const char* name);
    void setText(const char* name, const std::string& text) const;
    void setSprite(const char* name, int index) const;
    void setLobbyBoardRight(float x) const;
    /// Moves the settings panel's objects to the client's arrangement or back to the host's.
    void arrangeSettingsPanel(bool client) const;
    engine::GameObject* find(const char* name) const;
    engine::GameObject* obj(const engine::WeakObject& weak) const;
    float slider(const char* name) const;
    void turnTiles(bool in);

    // lobby_manager_net.cpp: the network node's events
    void bindNodeEvents();
    void onHostStarted();
    void onClientConnected(netlayer::ConnectionId id);
    void onClientDisconnected();
    void onClientError(netlayer::ErrorCode code);
    netlayer::LobbyEntry* onCreateLobbyEntry(netlayer::ConnectionId id, std::int32_t controller);
    void onPlayerRemoved();
    void onServerDisconnected();
    void onAllPlayersReady();
    /// Hands the connection's players over to their match players (lobby_match.cpp).
    void onScreenLoadedForConnection(netlayer::ConnectionId id, const std::string& screen);
    void stepMatchPlayers();
    void onScreenChanged(const std::string& screen);
    void KickedMessageHandler();
    engine::Task settingsTiles();
    engine::Task countdown();
    void forEachOccupied(const std::function<void(LobbyPlayer&)>& fn) const;

    bool running_ = false;
    std::function<void()> infoAction_;
    engine::WeakObject mainMenuPanel_, lobbyPanel_, currentPanel_, infoPanel_, countdownPanel_,
        topPanel_, backButton_, addPlayerButton_, content_, rowTemplate_;
};

} // namespace lexidice
