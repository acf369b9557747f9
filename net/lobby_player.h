// LobbyPlayer: one joined player's lobby entry. The host makes it when a player joins and the
// network node mirrors it on every node; on screen it is one row of the lobby's player list
// (name field, colour button, ready and waiting buttons, remove button, local and remote
// icons). It carries the name and colour as synchronised values, lets its own node change them
// and get ready, receives the host's match settings and the start countdown, and lives on into
// the match as the object the host's verdicts go out through.
#pragma once

#include "engine/game_object.h"
#include "match/game_state.h"
#include "netlayer/lobby_entry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {
class App;
}

namespace lexidice {

class LobbyManager;
struct ReceivedSettings;

inline constexpr netlayer::CallInfo kCmdColorChange{0x97d4b7fc, "CmdColorChange",
                                                    netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdNameChanged{0xaf9e7cb2, "CmdNameChanged",
                                                    netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kRpcUpdateCountdown{0x122a375b, "RpcUpdateCountdown",
                                                        netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcSendSettings{0x235bfcb8, "RpcSendSettings",
                                                     netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcConfirmationResult{0xd11573df, "RpcConfirmationResult",
                                                           netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcUpdateRemoveButton{0x2af92f6c, "RpcUpdateRemoveButton",
                                                           netlayer::CallKind::ClientCall};

class LobbyPlayer : public netlayer::LobbyEntry {
public:
    /// The kind the node spawns its mirrors by.
    static constexpr std::uint32_t kKind = 1;
    static constexpr const char* kSpriteSheet = "Sprites/GAMEL";

    static const std::array<netlayer::Color, 6> Colors;
    static constexpr netlayer::Color White{1, 1, 1, 1};
    static constexpr netlayer::Color JoinColor{1.0f, 0.0f, 101.0f / 255.0f, 1.0f};
    static constexpr netlayer::Color NotReadyColor{34.0f / 255.0f, 44.0f / 255.0f, 55.0f / 255.0f,
                                                   1.0f};
    static constexpr netlayer::Color ReadyColor{0.0f, 204.0f / 255.0f, 204.0f / 255.0f, 1.0f};
    static constexpr netlayer::Color TransparentColor{0, 0, 0, 0};
    static constexpr netlayer::Color OddRowColor{250.0f / 255.0f, 250.0f / 255.0f, 250.0f / 255.0f,
                                                 1.0f};
    static constexpr netlayer::Color EvenRowColor{180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f,
                                                  1.0f};

    explicit LobbyPlayer(engine::App& app);
    ~LobbyPlayer() override;

    netlayer::Synced<std::string>& playerName =
        synced<std::string>("", [this](const std::string& n) { OnMyName(n); });
    netlayer::Synced<netlayer::Color>& playerColor =
        synced(White, [this](const netlayer::Color& c) { OnMyColor(c); });
    netlayer::Synced<std::int32_t>& wc = synced<std::int32_t>(0);
    netlayer::Synced<std::int32_t>& ec = synced<std::int32_t>(0);
    netlayer::Synced<std::int32_t>& hc = synced<std::int32_t>(0);
    netlayer::Synced<std::int32_t>& xc = synced<std::int32_t>(0);
    netlayer::Synced<std::int32_t>& sc = synced<std::int32_t>(0);
    netlayer::Synced<bool>& isGainLimit = synced(false);

    // Commands: sent to the host by this node's own entry; on the host they run at once.
    void CmdColorChange();
    void CmdNameChanged(const std::string& name);
    // Calls from the host to every client.
    void RpcUpdateCountdown(int countdown);
    void RpcSendSettings(int seats, int sz, bool hints, bool mdir, float den, float t, int e);
    void RpcUpdateRemoveButton();
    /// The verdict on a traced word, broadcast by the host during the match through any entry.
    void RpcConfirmationResult(char16_t r, const std::string& w, const std::string& user,
                               const netlayer::Int16Array& x, const netlayer::Int16Array& y);
    /// A verdict received: the word recorded on this node, the dice relit, the trace cleared.
    void confirmationResult(char16_t r, const std::string& w, const std::string& user,
                            const netlayer::Int16Array& x, const netlayer::Int16Array& y);

    // The row.
    void SetupLocalPlayer();
    void SetupOtherPlayer();
    void CheckRemoveButton();
    void OnPlayerListChanged(int idx);
    void OnMyName(const std::string& newName);
    void OnMyColor(const netlayer::Color& c);
    void OnColorClicked();
    void OnReadyClicked();
    void OnNameChanged(const std::string& str);
    void OnRemovePlayerClick();
    /// Shows the ready button when `enabled`, the waiting button otherwise.
    void ToggleJoinButton(bool enabled);
    void ChangeReadyButtonColor(const netlayer::Color& c);
    /// The row of the player list; null while it has none.
    engine::GameObject* row() const;

    /// 0: the received field size; 1: hints allowed as 1 or 0; else −1.
    static int GetLobbyStaticVars(engine::App& app, int v);
    /// The match state in `bytes`; an unreadable stream turns the first cell red, is logged and
    /// gives an empty state; an empty one gives none.
    static std::optional<GameState> Deserialize(engine::App& app,
                                                std::span<const std::uint8_t> bytes);

    void onStartClient() override;
    void onStartLocalPlayer() override;
    void onNetworkDestroy() override;
    void onClientReady(bool ready) override;

private:
    // The host's side of the commands.
    void colorChangeOnHost();
    void nameChangedOnHost(const std::string& name);
    void showSettings(const ReceivedSettings& s);

    // lobby_player_row.cpp
    void makeRow();
    void dropRow();
    engine::GameObject* part(const char* name) const;
    void setClickable(const char* name, bool on) const;
    void setCaption(const std::string& text, const netlayer::Color& color) const;
    void showPart(const char* name, bool shown) const;
    LobbyManager* manager() const;

    engine::App& app_;
    engine::WeakObject row_;
    bool joinEnabled_ = true;
    /// The first colour and name are asked for once, however often the row is set up.
    bool colorAsked_ = false;
    bool nameAsked_ = false;
    bool gone_ = false;
};

/// Every live entry of the App, its own and the mirrors, in the order they were made.
std::vector<LobbyPlayer*> lobbyPlayers(engine::App& app);

} // namespace lexidice
