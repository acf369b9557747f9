// LobbyPlayer: its synchronised state, commands and calls, and the settings it carries.
#include "net/lobby_player.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"
#include "match/player_name.h"
#include "match/state_stream.h"
#include "net/lobby_manager.h"
#include "net/lobby_rules.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"

#include <algorithm>

namespace lexidice {

// Keeps a joined player's name, colour and received settings in step between the nodes. A command
// goes to the host, which checks it against shared state and then assigns a synchronised value;
// calls go the other way, to handlers registered in the constructor. The colours in use and the
// last settings lie in LobbyShared, common to the entries of one App. Starting an entry counts it
// and builds its row, and destroying it undoes both and frees its colour. The position in this
// table is the colour's number in colorInUse, so reordering it changes what those numbers mean.
const std::array<netlayer::Color, 6> LobbyPlayer::Colors = {{
    {1, 0, 1, 1},                           // magenta
    {1, 0, 0, 1},                           // red
    {0, 1, 1, 1},                           // cyan
    {0, 0, 1, 1},                           // blue
    {0, 1, 0, 1},                           // green
    {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, // yellow
}};

namespace {

// Matches by equality, which works because colours are assigned straight from the table. The
// initial White is not in it and gives -1, meaning no colour is held yet.
int colorIndex(const netlayer::Color& c) {
    const auto& colors = LobbyPlayer::Colors;
    auto it = std::find(colors.begin(), colors.end(), c);
    return it == colors.end() ? -1 : static_cast<int>(it - colors.begin());
}

} // namespace

// Ties each call id to its handler. The type list of each handle must agree in order and width
// with the arguments passed by the matching Cmd or Rpc method below, or the receiver could not
// read them as they were sent.
LobbyPlayer::LobbyPlayer(engine::App& app) : LobbyEntry(kKind), app_(app) {
    handle<>(kCmdColorChange, [this] { colorChangeOnHost(); });
    handle<std::string>(kCmdNameChanged, [this](std::string name) { nameChangedOnHost(name); });
    handle<std::int32_t>(kRpcUpdateCountdown, [this](std::int32_t c) {
        if (LobbyManager* m = manager()) {
            m->showCountdown(c);
        }
    });
    handle<std::int32_t, std::int32_t, bool, bool, float, float, std::int32_t>(
        kRpcSendSettings, [this](std::int32_t seats, std::int32_t sz, bool hints, bool mdir,
                                 float den, float t, std::int32_t e) {
            // Stored before being shown, and in the shared object rather than in this entry, so
            // GetLobbyStaticVars can still answer from it without a manager or a particular entry.
            ReceivedSettings& s = LobbyShared::of(app_).settings;
            s = {seats, sz, hints, mdir, den, t, e};
            showSettings(s);
        });
    handle<>(kRpcUpdateRemoveButton, [this] { CheckRemoveButton(); });
    handle<char16_t, std::string, std::string, netlayer::Int16Array, netlayer::Int16Array>(
        kRpcConfirmationResult,
        [this](char16_t r, std::string w, std::string user, netlayer::Int16Array x,
               netlayer::Int16Array y) { confirmationResult(r, w, user, x, y); });
}

LobbyPlayer::~LobbyPlayer() = default;

// May be null, so the callers in this file test it before use.
LobbyManager* LobbyPlayer::manager() const {
    return LobbyShared::of(app_).s_Singleton;
}

std::vector<LobbyPlayer*> lobbyPlayers(engine::App& app) {
    std::vector<LobbyPlayer*> out;
    for (LobbyPlayer* p : LobbyShared::of(app).entries()) {
        // Entries that are made but not yet spawned are left out, so a name check does not see
        // them.
        if (p->spawned()) {
            out.push_back(p);
        }
    }
    return out;
}

// ---- commands and calls ----

void LobbyPlayer::CmdColorChange() {
    sendCommand(kCmdColorChange);
}

void LobbyPlayer::CmdNameChanged(const std::string& name) {
    sendCommand(kCmdNameChanged, name);
}

void LobbyPlayer::RpcUpdateCountdown(int countdown) {
    // The casts here and below fix the argument at 32 bits, the type the handlers are registered
    // with.
    callClients(kRpcUpdateCountdown, static_cast<std::int32_t>(countdown));
}

void LobbyPlayer::RpcSendSettings(int seats, int sz, bool hints, bool mdir, float den, float t,
                                  int e) {
    callClients(kRpcSendSettings, static_cast<std::int32_t>(seats), static_cast<std::int32_t>(sz),
                hints, mdir, den, t, static_cast<std::int32_t>(e));
}

void LobbyPlayer::RpcUpdateRemoveButton() {
    callClients(kRpcUpdateRemoveButton);
}

void LobbyPlayer::RpcConfirmationResult(char16_t r, const std::string& w, const std::string& user,
                                        const netlayer::Int16Array& x,
                                        const netlayer::Int16Array& y) {
    callClients(kRpcConfirmationResult, r, w, user, x, y);
}

// Gives the entry another free colour. With inUse {0, 2} and this entry on 0, an answer of 1 from
// nextColorIndex turns the list into {1, 2} and the colour into red. An entry that is still White
// has index -1, holds no place, and its number is appended instead.
void LobbyPlayer::colorChangeOnHost() {
    std::vector<int>& inUse = LobbyShared::of(app_).colorInUse;
    const int idx = colorIndex(playerColor);
    auto at = std::find(inUse.begin(), inUse.end(), idx);
    const long held = idx < 0 || at == inUse.end() ? -1 : at - inUse.begin();
    const std::optional<int> c = lobby::nextColorIndex(inUse, idx, static_cast<int>(Colors.size()));
    if (!c) {
        return; // every colour is held: the present one stays
    }
    if (held >= 0) {
        // The old number is overwritten in place, which frees that colour for others in the same
        // step. Appending here would leave the old one marked as held.
        inUse[static_cast<std::size_t>(held)] = *c;
    } else {
        inUse.push_back(*c);
    }
    playerColor = Colors[static_cast<std::size_t>(*c)];
}

void LobbyPlayer::nameChangedOnHost(const std::string& name) {
    // Names are stored upper-cased, so a name is taken by its stored form: "bob" is refused next
    // to a "BOB", which would otherwise be stored twice.
    const std::string wanted = upperName(name);
    // The name counts as free unless a listed row shows it, so without a manager or a list content
    // no comparison is made and the name is accepted.
    bool taken = false;
    if (LobbyManager* m = manager()) {
        if (engine::GameObject* content = m->playerListContent()) {
            for (engine::Transform* child : content->transform().children()) {
                // Children of the list whose object name lacks "Info" are not compared.
                if (child->gameObject().name().find("Info") == std::string::npos) {
                    continue;
                }
                for (LobbyPlayer* p : lobbyPlayers(app_)) {
                    // The row links the list child to its entry, and the stored name is compared
                    // rather than the displayed text. This entry is not left out, so asking for
                    // the name it already has ends as taken and changes nothing.
                    if (p->row() == &child->gameObject() && p->playerName.get() == wanted) {
                        taken = true;
                    }
                }
            }
        }
    }
    if (!taken) {
        playerName = wanted;
        return;
    }
    if (isLocalPlayer()) {
        // The host's own field goes back to the name it has; a remote player is not told.
        if (engine::GameObject* r = row()) {
            if (engine::Transform* t = r->transform().find("name")) {
                if (auto* field = t->gameObject().getComponent<engine::InputField>()) {
                    // Set without a notification, so that putting the old name back does not
                    // itself count as an edit.
                    field->setTextWithoutNotify(upperName(playerName.get()));
                }
            }
        }
    }
}

// ---- settings ----

void LobbyPlayer::showSettings(const ReceivedSettings& s) {
    if (LobbyManager* m = manager()) {
        m->fillTiles(s.seats, s.sz, s.allow_hints, s.allow_slash, s.density, s.t_lim_val,
                     s.e_lim_val);
    }
}

int LobbyPlayer::GetLobbyStaticVars(engine::App& app, int v) {
    // Answers from the settings last received on this node, not from the manager's own tile
    // values.
    const ReceivedSettings& s = LobbyShared::of(app).settings;
    switch (v) {
    case 0:
        return s.sz;
    case 1:
        return s.allow_hints ? 1 : 0;
    default:
        return -1;
    }
}

std::optional<GameState> LobbyPlayer::Deserialize(engine::App& app,
                                                  std::span<const std::uint8_t> bytes) {
    // No bytes and bad bytes are told apart: this gives no state at all and logs nothing, while a
    // format error below gives an empty GameState. Callers must test the optional before reading
    // it.
    if (bytes.empty()) {
        return std::nullopt;
    }
    try {
        return lexidice::readState(bytes);
    } catch (const nrbf::FormatError& e) {
        // The mark is optional: a missing cell, a cell without children or a child without a
        // renderer just skips it, and the error is logged regardless. The child count is tested
        // first because child(0) needs one.
        if (engine::GameObject* cell = app.world().findIncludingInactive("c0_0");
            cell != nullptr && cell->transform().childCount() > 0) {
            if (auto* r =
                    cell->transform().child(0).gameObject().getComponent<engine::MeshRenderer>()) {
                r->material()->setColor(glm::vec4(1, 0, 0, 1));
            }
        }
        app.log().error(e.what());
        return GameState{};
    }
}

// ---- joining and leaving ----

void LobbyPlayer::onStartClient() {
    // Reset so that the next onNetworkDestroy runs in full, even if this entry was taken down
    // before.
    gone_ = false;
    if (LobbyManager* m = manager()) {
        m->OnPlayersNumberModified(+1);
    }
    // The row must exist before the setup, which works on its parts.
    makeRow();
    if (isLocalPlayer()) {
        SetupLocalPlayer();
    } else {
        SetupOtherPlayer();
    }
    // Shows the values the entry already holds. They may have been set before there was a row, and
    // a later change alone would not bring them onto it.
    OnMyName(playerName.get());
    OnMyColor(playerColor.get());
}

void LobbyPlayer::onStartLocalPlayer() {
    setCaption("JOIN", White);
    // For a local entry this can be a second setup after the one in onStartClient. The colorAsked_
    // and nameAsked_ flags keep the first colour and name from being asked for again.
    SetupLocalPlayer();
}

void LobbyPlayer::onNetworkDestroy() {
    // A repeated call does nothing; otherwise the manager's player count would fall twice for one
    // departure.
    if (gone_) {
        return;
    }
    gone_ = true;
    dropRow();
    if (LobbyManager* m = manager()) {
        m->OnPlayersNumberModified(-1);
    }
    LobbyShared& shared = LobbyShared::of(app_);
    // Frees the colour for the others: with colorInUse {0, 3}, a blue entry has index 3 and leaves
    // {0}. An entry still White, or a number not in the list, removes nothing.
    if (const int idx = colorIndex(playerColor); idx >= 0) {
        if (auto it = std::find(shared.colorInUse.begin(), shared.colorInUse.end(), idx);
            it != shared.colorInUse.end()) {
            shared.colorInUse.erase(it);
        }
    }
    // Kept last because it gives the entry back to its owner; no member should be touched after
    // it. The colour above has to be read before this.
    shared.release(*this);
}

} // namespace lexidice
