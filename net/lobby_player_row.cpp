// LobbyPlayer: its row of the player list and what the row's controls do.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"
#include "persistent/colour_palette.h"

namespace lexidice {

namespace {

// Key of the stored player name, read when the command line gives none.
constexpr const char* kLastNameKey = "lastname";

glm::vec4 vec(const netlayer::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

// Gives null both when the row is gone and when it is already marked destroyed. The bare pointer
// keeps nothing alive, so it is fetched anew for each use and not stored.
engine::GameObject* LobbyPlayer::row() const {
    auto o = row_.lock();
    return o == nullptr || o->destroyed() ? nullptr : o.get();
}

// Null when there is no row or no child of that name. The setters below pass through here, so
// before makeRow() or after dropRow() they do nothing.
engine::GameObject* LobbyPlayer::part(const char* name) const {
    engine::GameObject* r = row();
    if (r == nullptr) {
        return nullptr;
    }
    engine::Transform* t = r->transform().find(name);
    return t == nullptr ? nullptr : &t->gameObject();
}

// Looks for a Selectable rather than a Button, because the name field is switched this way too.
void LobbyPlayer::setClickable(const char* name, bool on) const {
    if (engine::GameObject* o = part(name)) {
        if (auto* s = o->getComponent<engine::Selectable>()) {
            s->setInteractable(on);
        }
    }
}

void LobbyPlayer::showPart(const char* name, bool shown) const {
    LobbyManager::turn(part(name), shown);
}

// The caption is the Text on the first child of the ready button, so the order of that button's
// children matters.
void LobbyPlayer::setCaption(const std::string& text, const netlayer::Color& color) const {
    engine::GameObject* ready = part("ready");
    if (ready == nullptr || ready->transform().childCount() == 0) {
        return;
    }
    if (auto* t = ready->transform().child(0).gameObject().getComponent<engine::Text>()) {
        t->text = text;
        t->color = vec(color);
    }
}

void LobbyPlayer::makeRow() {
    LobbyManager* m = manager();
    // With a live row a second call does nothing, so a player has at most one row.
    if (m == nullptr || row() != nullptr) {
        return;
    }
    engine::GameObject* original = m->rowTemplate();
    engine::GameObject* content = m->playerListContent();
    if (original == nullptr || content == nullptr) {
        app_.log().error("The lobby has no player row to copy or no list to add it to");
        return;
    }
    engine::GameObject& copy = app_.world().instantiate(*original, &content->transform());
    // One name per row, so that a script can reach a row's parts ("PlayerInfo1/name").
    copy.setName("PlayerInfo" + std::to_string(slot()));
    copy.setActive(true);
    // Must be set before the part() call below, which finds its object through row_.
    row_ = copy.weak();
    if (engine::GameObject* remove = part("remove")) {
        if (auto* b = remove->getComponent<engine::Button>()) {
            b->onClick.addListener([this] { OnRemovePlayerClick(); });
        }
    }
    // ToggleJoinButton() keeps its flag even while there is no row; the new row catches up with it
    // here.
    ToggleJoinButton(joinEnabled_);
    m->layOutRows();
}

void LobbyPlayer::dropRow() {
    if (engine::GameObject* r = row()) {
        // Out of the list at once, so that the rows left are laid out without it.
        r->transform().setParent(nullptr, false);
        app_.world().destroy(*r);
        if (LobbyManager* m = manager()) {
            m->layOutRows();
        }
    }
    row_.reset();
}

// May run again for the same player: the two flags keep the colour and name requests to one each,
// and the old listeners are cleared so that one click sends one request. Colour and name are only
// asked for here; OnMyColor() and OnMyName() store them.
void LobbyPlayer::SetupLocalPlayer() {
    if (engine::GameObject* name = part("name")) {
        if (auto* field = name->getComponent<engine::InputField>()) {
            field->readOnly = false;
        }
    }
    showPart("remote_icon", false);
    showPart("local_icon", true);
    CheckRemoveButton();
    // White counts as no colour yet. The flag is set before the request, so a second setup that
    // still finds White does not ask again.
    if (playerColor.get() == White && !colorAsked_) {
        colorAsked_ = true;
        CmdColorChange();
    }
    ChangeReadyButtonColor(JoinColor);
    setCaption("JOIN", White);
    setClickable("ready", true);
    if (playerName.get().empty() && !nameAsked_) {
        nameAsked_ = true;
        // The name comes from the command line first, then from the stored one, and last from the
        // number of rows: a list with 3 children gives "Player2".
        std::string name = LobbyShared::of(app_).automation.name;
        if (name.empty()) {
            const LobbyManager* m = manager();
            const engine::GameObject* content = m ? m->playerListContent() : nullptr;
            const long rows = content ? static_cast<long>(content->transform().childCount()) : 0;
            name = app_.prefs().getString(kLastNameKey, "Player" + std::to_string(rows - 1));
        }
        CmdNameChanged(name);
    }
    setClickable("color", true);
    setClickable("name", true);
    if (engine::GameObject* o = part("name")) {
        if (auto* field = o->getComponent<engine::InputField>()) {
            field->onEndEdit.clear();
            // The listener may hold the bare field pointer because it is kept in that same field's
            // event.
            field->onEndEdit.addListener([this, field] { OnNameChanged(field->text()); });
        }
    }
    if (engine::GameObject* o = part("color")) {
        if (auto* b = o->getComponent<engine::Button>()) {
            b->onClick.clear();
            b->onClick.addListener([this] { OnColorClicked(); });
        }
    }
    if (engine::GameObject* o = part("ready")) {
        if (auto* b = o->getComponent<engine::Button>()) {
            b->onClick.clear();
            b->onClick.addListener([this] { OnReadyClicked(); });
        }
    }
    if (LobbyManager* m = manager()) {
        m->OnPlayersNumberModified(0);
    }
}

void LobbyPlayer::SetupOtherPlayer() {
    if (engine::GameObject* name = part("name")) {
        if (auto* field = name->getComponent<engine::InputField>()) {
            field->readOnly = true;
        }
    }
    showPart("remote_icon", true);
    showPart("local_icon", false);
    // On another player's row the button is live only on the host. node() is asked only once
    // spawned() holds.
    setClickable("remove", spawned() && node()->isHost());
    ChangeReadyButtonColor(NotReadyColor);
    setCaption("...", White);
    setClickable("ready", false);
    // Beyond the look set above, this also locks the colour and name controls of a player who is
    // not local.
    onClientReady(false);
}

// A ready player's controls are all locked, even the player's own. When ready is withdrawn, only
// the local player gets them back.
void LobbyPlayer::onClientReady(bool ready) {
    if (ready) {
        ChangeReadyButtonColor(TransparentColor);
        setCaption("READY", ReadyColor);
        setClickable("ready", false);
        setClickable("color", false);
        setClickable("name", false);
        return;
    }
    const bool local = isLocalPlayer();
    ChangeReadyButtonColor(local ? JoinColor : NotReadyColor);
    setCaption(local ? "JOIN" : "...", White);
    setClickable("ready", local);
    setClickable("color", local);
    setClickable("name", local);
}

void LobbyPlayer::ChangeReadyButtonColor(const netlayer::Color& c) {
    if (engine::GameObject* o = part("ready")) {
        if (auto* b = o->getComponent<engine::Button>()) {
            // All four states take one colour, so that hovering, pressing or disabling the button
            // does not change what it tells.
            b->colors.normal = b->colors.pressed = b->colors.highlighted = b->colors.disabled =
                vec(c);
            b->applyState();
        }
    }
}

// The remove button of a local player works only while this node has another one. Entries with
// controllerId -1 are not counted: ids 0, 1 and -1 give 2 and switch it on, 0 and -1 give 1 and
// switch it off.
void LobbyPlayer::CheckRemoveButton() {
    if (!isLocalPlayer() || !spawned()) {
        return;
    }
    int locals = 0;
    for (const netlayer::PlayerRef& p : node()->localPlayers()) {
        locals += p.controllerId != -1 ? 1 : 0;
    }
    setClickable("remove", locals > 1);
}

void LobbyPlayer::OnPlayerListChanged(int idx) {
    if (engine::GameObject* r = row()) {
        if (auto* image = r->getComponent<engine::Image>()) {
            image->color = vec(idx % 2 != 0 ? OddRowColor : EvenRowColor);
        }
    }
}

// The local case comes first, so a host that removes its own player leaves by removeFromLobby()
// and does not kick its own connection. The host test is made again here and does not rely on the
// button being disabled.
void LobbyPlayer::OnRemovePlayerClick() {
    if (isLocalPlayer()) {
        removeFromLobby();
    } else if (spawned() && node()->isHost()) {
        if (LobbyManager* m = manager()) {
            m->KickPlayer(ownerConnection());
        }
    }
}

// Exactly one of the two parts is shown, and they share the same place in the flow: "ready" when
// joining is possible, "waiting" when it is not.
void LobbyPlayer::ToggleJoinButton(bool enabled) {
    joinEnabled_ = enabled;
    showPart("ready", enabled);
    showPart("waiting", !enabled);
}

void LobbyPlayer::OnReadyClicked() {
    sendReadyRequest();
}

void LobbyPlayer::OnColorClicked() {
    CmdColorChange();
}

void LobbyPlayer::OnNameChanged(const std::string& str) {
    CmdNameChanged(str);
}

// Stores and shows a name. The field is filled without notifying its listeners, so that showing a
// name is not taken for an edit and sent out again.
void LobbyPlayer::OnMyName(const std::string& newName) {
    playerName = newName;
    if (engine::GameObject* o = part("name")) {
        if (auto* field = o->getComponent<engine::InputField>()) {
            field->setTextWithoutNotify(newName);
        }
    }
}

void LobbyPlayer::OnMyColor(const netlayer::Color& c) {
    playerColor = c;
    if (engine::GameObject* o = part("color")) {
        if (auto* image = o->getComponent<engine::Image>()) {
            // Only the image gets the colour adapted to this device's palette setting. playerColor
            // keeps the real one, which SetupLocalPlayer() compares with White.
            image->color = shownPlayerColour(vec(c), colourBlindPalette(app_.prefs()));
        }
    }
}

} // namespace lexidice
