// The lobby's part in the match: the hand-over of each joined player to its match player, the
// verdicts every node receives through the lobby entries, and LobbyManager's side of the
// match controller's seam (MatchNetwork).
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "net/gp.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"

namespace lexidice {

namespace {

// Moves players from the lobby into the match and links the match controller to the network. When
// the play screen has loaded for a connection, each lobby entry there gets a match player, which
// takes over its name, colour and figures before it replaces the entry. During play, verdicts
// arriving through the lobby entries change the controller's GameState, and the controller's
// requests go out as commands on this node's own match player. Both directions find their target
// by lookup at the time of the call, so a missing controller or player ends in a dropped verdict
// or a false result.
Cmgr* findCmgr(engine::App& app) {
    engine::GameObject* o = app.world().findIncludingInactive("Cmgr");
    return o == nullptr ? nullptr : o->getComponent<Cmgr>();
}

} // namespace

// ---- the hand-over ----

bool LobbyHandoverHook::OnLobbyServerSceneLoadedForPlayer(LobbyPlayer& entry,
                                                          netlayer::NetObject* gamePlayer) {
    // A null object and one of another kind both give null here. The false result makes the caller
    // release the new object and leave the lobby entry as the connection's player.
    auto* gp = dynamic_cast<GP*>(gamePlayer);
    if (gp == nullptr) {
        app().log().errorf("No match player to hand {} over to", entry.playerName.get());
        return false;
    }
    // Not spawned yet: the values are only stored, and go out with the player's first state.
    gp->playerColor = entry.playerColor.get();
    gp->playerName = entry.playerName.get();
    gp->wc = entry.wc.get();
    gp->ec = entry.ec.get();
    gp->hc = entry.hc.get();
    gp->xc = entry.xc.get();
    gp->sc = entry.sc.get();
    return true;
}

// Replaces the lobby entries of one connection by match players. The order is make, fill through
// the hook, then replace, so the node receives an object that already has its values.
void LobbyManager::onScreenLoadedForConnection(netlayer::ConnectionId id,
                                               const std::string& screen) {
    if (screen != kPlayScreen) {
        return;
    }
    netlayer::Node& n = node();
    for (const netlayer::PlayerRef& ref : n.players(id)) {
        auto* entry = dynamic_cast<LobbyPlayer*>(ref.object);
        if (entry == nullptr || _lobbyHooks == nullptr) {
            continue; // a match player already (the screen loaded once more)
        }
        GP& gp = LobbyShared::of(app()).makeMatchPlayer(app());
        if (!_lobbyHooks->OnLobbyServerSceneLoadedForPlayer(*entry, &gp)) {
            // A match player that could not be filled is given back at once, since the node never
            // took it over.
            LobbyShared::of(app()).releaseMatchPlayer(gp);
            continue;
        }
        n.replacePlayer(id, ref.controllerId, gp);
    }
}

void LobbyManager::stepMatchPlayers() {
    if (LobbyShared& shared = LobbyShared::of(app()); shared.playerLeft) {
        // Cleared before the check, so that a departure flagged while the check runs is kept for
        // the next step. Several departures between two steps lead to one check.
        shared.playerLeft = false;
        finishIfAllAtLimit(app());
    }
    for (GP* gp : LobbyShared::of(app()).matchPlayersMade()) {
        // A match player is made before it is handed to the node, so the list can hold some that
        // are not spawned yet. They are passed over until they are.
        if (gp->spawned()) {
            gp->step();
        }
    }
}

// ---- verdicts ----

void LobbyPlayer::confirmationResult(char16_t r, const std::string& w, const std::string& user,
                                     const netlayer::Int16Array& x, const netlayer::Int16Array& y) {
    // Applies one verdict to this node's match. '1' marks a listed word as found, '2' adds an
    // extra word, 'F' marks the word and ends the guessing, and '3' changes no word and just
    // clears the trace on the node of the named player. Other codes change nothing but the
    // counter.
    Cmgr* c = findCmgr(app_);
    if (c == nullptr) {
        app_.log().warningf("Verdict on \"{}\" with no match on this node; dropped.", w);
        return;
    }
    LobbyShared::of(app_).matchCalls.verdicts++;
    // True when the verdict names this node's player. While gs.me is unset it is false, so the
    // trace is not cleared and no sound is played.
    const bool mine = c->gs.me && user == *c->gs.me;
    GameState& gs = c->gs;
    if (r == u'3') {
        if (mine) {
            c->mcr->wDeselect();
        }
        return;
    }
    if (r != u'1' && r != u'2' && r != u'F') {
        return;
    }
    // Words are compared by text, so each path in the list with this word is marked and gets the
    // user's name. A word that is not listed changes nothing.
    auto markFound = [&] {
        for (Path& p : gs.lst) {
            if (p.word && *p.word == w) {
                p.user = user;
                p.isSeen = true;
            }
        }
    };
    // Handled before the cell check, as this case does not read the coordinates; their lengths do
    // not matter here.
    if (r == u'F') {
        markFound();
        gs.guessedAll = true;
        gs.allow_hints = false;
        gs.hint_word = "";
        c->setActive("hint_btn", false);
        c->setActive("hint_cp", false);
        c->mcr->LightItUp();
        if (mine) {
            c->mcr->wDeselect();
        }
        c->startTask(c->addAchievements(1));
        return;
    }
    // One x and one y are needed for each char of the word: a three-letter word needs three of
    // both. The loop below indexes both arrays by the word's length, so a shorter one would be
    // read past its end. A mismatch drops a '1' as well, though it uses no cells.
    if (x.values.size() != w.size() || y.values.size() != w.size()) {
        app_.log().warningf("Verdict on \"{}\" with {} and {} cells; dropped.", w, x.values.size(),
                            y.values.size());
        return;
    }
    if (r == u'1') {
        markFound();
        gs.isHintable = true;
    } else {
        // The word was not among the listed paths, so a path is built from the received cells. It
        // is stored as already seen, and isExtra sets it apart from the listed ones.
        Path extra(static_cast<int>(w.size()));
        for (std::size_t i = 0; i < w.size(); ++i) {
            extra.Add(x.values[i], y.values[i]);
        }
        extra.word = w;
        extra.user = user;
        extra.isSeen = true;
        extra.isExtra = true;
        gs.lst.push_back(std::move(extra));
    }
    // The figures and the dice are refreshed after the list has changed, on every node and not
    // just the one whose player found the word.
    c->getStat();
    c->mcr->LightItUp();
    if (mine) {
        c->getStat();
        c->mcr->wDeselect();
        c->playSound(false, "01_guess", false);
    }
}

// ---- the match controller's seam ----

bool LobbyManager::isClient() const {
    return isClnt;
}

int LobbyManager::lobbyStaticVar(int v) const {
    return LobbyPlayer::GetLobbyStaticVars(app(), v);
}

std::optional<GameState> LobbyManager::deserialize(std::span<const std::uint8_t> bytes) const {
    return LobbyPlayer::Deserialize(app(), bytes);
}

// Gives no value while no match player here is local, for instance before the hand-over.
std::optional<std::string> LobbyManager::localPlayerName() const {
    for (GP* gp : matchPlayers(app())) {
        if (gp->isLocalPlayer()) {
            return gp->playerName.get();
        }
    }
    return std::nullopt;
}

namespace {

// A name that belongs to another node's player also gives null. The send methods below therefore
// act for this node's player alone, and return false when they have sent nothing.
GP* ownPlayerNamed(engine::App& app, const std::string& me) {
    GP* gp = matchPlayerNamed(app, me);
    return gp != nullptr && gp->isLocalPlayer() ? gp : nullptr;
}

} // namespace

bool LobbyManager::sendSynSym(const std::string& me) {
    GP* gp = ownPlayerNamed(app(), me);
    if (gp != nullptr) {
        gp->CmdSynSym();
    }
    return gp != nullptr;
}

bool LobbyManager::sendPlayerReady(const std::string& me) {
    GP* gp = ownPlayerNamed(app(), me);
    if (gp != nullptr) {
        gp->CmdPlayerReady(me);
    }
    return gp != nullptr;
}

bool LobbyManager::sendWordConfirm(const std::string& me, const std::string& w,
                                   const std::vector<std::int16_t>& x,
                                   const std::vector<std::int16_t>& y) {
    GP* gp = ownPlayerNamed(app(), me);
    if (gp != nullptr) {
        // The command takes the word first and the player's name second, the reverse of this
        // method's own order. Both are strings, so the compiler would not notice a swap.
        gp->CmdWordConfirm(w, me, x, y);
    }
    return gp != nullptr;
}

bool LobbyManager::sendHintRenew(const std::string& me) {
    GP* gp = ownPlayerNamed(app(), me);
    if (gp != nullptr) {
        gp->CmdHintRenew(me);
    }
    return gp != nullptr;
}

bool LobbyManager::setPlayerLoaded(const std::string& name) {
    GP* gp = matchPlayerNamed(app(), name);
    // Unlike the send methods, this accepts any player's name, but it writes the flag only where
    // the object is on the server side.
    if (gp == nullptr || !gp->isServer()) {
        return false;
    }
    gp->loaded = true;
    return true;
}

std::vector<MatchPlayerFigures> LobbyManager::players() const {
    std::vector<MatchPlayerFigures> out;
    for (GP* gp : matchPlayers(app())) {
        out.push_back(gp->figures());
    }
    return out;
}

bool LobbyManager::connectionLost() const {
    // Without a running match this is false even when the node is not connected, so the lobby does
    // not count as a lost match.
    return isInGame && !node().isConnected();
}

void LobbyManager::leaveMatch() {
    isTerminate = true;
    if (backDelegate) {
        // A copy is called because the stop function may assign backDelegate again, which would
        // destroy the function object while it is still running.
        std::function<void()> back = backDelegate;
        back();
    }
}

} // namespace lexidice
