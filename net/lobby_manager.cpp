// LobbyManager: the screen's start, the role choice, the options, address and port, hosting
// and joining, the panels and going back.
#include "net/lobby_manager.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "net/client_layout.h"
#include "net/lobby_player.h"
#include "net/lobby_rules.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"
#include "persistent/settings.h"
#include "persistent/settings_object.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lexidice {

namespace {

// The objects turned together for the host's settings. InputPort, InputField and JoinAGame are
// also in kClientGroup, so one group has to be put away before the other is toggled in. "den" must
// stay out of kClientGroup, because client_or_server(2) uses it to tell which role was open.
constexpr const char* kServerGroup[] = {
    "den",     "density_cap", "t_lim",     "t_lim_sld",  "p_cnt",    "p_cnt_sld",
    "e_lim",   "e_lim_sld",   "fld",       "sz_cap",     "hint_btn", "PlayAndHostButton",
    "dir_btn", "IP",          "InputPort", "InputField", "JoinAGame"};
constexpr const char* kClientGroup[] = {"InputPort", "InputField", "JoinAGame", "JoinButton"};
constexpr float kRowHeight = 56.0f;

// Takes the first element of the control's argument array and cuts it to an int, so [1.0] gives 1.
// Anything else, such as an empty array or a text, gives the fallback.
int intArg(const nlohmann::json& args, int fallback) {
    if (args.is_array() && !args.empty() && args[0].is_number()) {
        return static_cast<int>(args[0].get<double>());
    }
    return fallback;
}

} // namespace

LobbyManager::LobbyManager() {
    t_lim_val = 0;
    e_lim_val = 0;
    fieldsz = 3;
    density = 0.15f;
    // A control that passes no number gets 2 here, the way back to the role choice. For
    // chgMPValues the fallback is 0, which rereads the sliders.
    expose("client_or_server", [](Component& self, const nlohmann::json& args) {
        static_cast<LobbyManager&>(self).client_or_server(intArg(args, 2));
    });
    expose("chgMPValues", [](Component& self, const nlohmann::json& args) {
        static_cast<LobbyManager&>(self).chgMPValues(intArg(args, 0));
    });
    expose("onEditPort", &LobbyManager::onEditPort);
    expose("renewIPfield", &LobbyManager::renewIPfield);
    expose("GoBackButton", &LobbyManager::GoBackButton);
    expose("toMMenu", &LobbyManager::toMMenu);
    expose("PlayAndHost", &LobbyManager::PlayAndHost);
    expose("Join", &LobbyManager::Join);
    expose("AddLocalPlayer", &LobbyManager::AddLocalPlayer);
    expose("InfoButton", &LobbyManager::InfoButton);
}

LobbyManager* LobbyManager::s_Singleton(engine::App& app) {
    return LobbyShared::of(app).s_Singleton;
}

netlayer::Node& LobbyManager::node() const {
    return netlayer::Node::of(app());
}

// ---- objects ----

engine::GameObject* LobbyManager::obj(const engine::WeakObject& weak) const {
    // An object already marked destroyed counts as gone even while something still holds it, so
    // callers need to test for null alone.
    auto o = weak.lock();
    return o == nullptr || o->destroyed() ? nullptr : o.get();
}

engine::GameObject* LobbyManager::find(const char* name) const {
    return app().world().findIncludingInactive(name);
}

// The rotation is the record of visibility that shown reads back; the object's active state is
// left alone. It overwrites all three angles. Null is accepted, so the result of find can be
// passed straight in.
void LobbyManager::turn(engine::GameObject* object, bool in) {
    if (object != nullptr) {
        object->transform().setLocalEulerAngles(in ? glm::vec3(0) : glm::vec3(0, 90, 0));
    }
}

bool LobbyManager::shown(const engine::GameObject* object) {
    if (object == nullptr) {
        return false;
    }
    const glm::vec3 e = object->transform().localEulerAngles();
    // The remainder brings the angle into -90 to 90, so facing either way counts as shown: 0 and
    // 180 give 0, and 359.6 gives -0.4. The hidden angle 90 stays 90 and fails the one degree
    // tolerance.
    return std::abs(std::remainder(e.y, 180.0f)) < 1.0f;
}

// Flips whatever state the object is in, so the result depends on the state before the call. A
// missing object does nothing.
void LobbyManager::toggle(const char* name) {
    engine::GameObject* o = find(name);
    turn(o, !shown(o));
}

void LobbyManager::setText(const char* name, const std::string& text) const {
    if (engine::GameObject* o = find(name)) {
        // An input field is tried first and changed without notifying, so text set by the code
        // does not count as an edit. Otherwise the first Text on the object or below it is used,
        // inactive ones included.
        if (auto* field = o->getComponent<engine::InputField>()) {
            field->setTextWithoutNotify(text);
        } else if (auto* t = o->getComponentInChildren<engine::Text>(true)) {
            t->text = text;
        }
    }
}

void LobbyManager::setSprite(const char* name, int index) const {
    if (engine::GameObject* o = find(name)) {
        if (auto* image = o->getComponent<engine::Image>()) {
            image->sprite = app().resources().sprite(LobbyPlayer::kSpriteSheet, index);
        }
    }
}

// Unlike the other helpers this throws when the control is missing, since there is no value to
// give back for a match option.
float LobbyManager::slider(const char* name) const {
    engine::GameObject* o = find(name);
    auto* s = o == nullptr ? nullptr : o->getComponent<engine::Slider>();
    if (s == nullptr) {
        throw std::runtime_error(std::string("no slider ") + name);
    }
    return s->value();
}

void LobbyManager::setLobbyBoardRight(float x) const {
    if (engine::GameObject* o = find("LobbyBoard")) {
        if (auto* rect = o->getComponent<engine::RectTransform>()) {
            rect->anchorMax = {x, 0.98f};
        }
    }
}

// Direct children of the panel are looked at, and those without a ClientLayout keep their place.
void LobbyManager::arrangeSettingsPanel(bool client) const {
    if (engine::GameObject* panel = obj(mainMenuPanel_)) {
        for (engine::Transform* child : panel->transform().children()) {
            if (auto* layout = child->gameObject().getComponent<ClientLayout>()) {
                layout->arrange(client);
            }
        }
    }
}

void LobbyManager::turnTiles(bool in) {
    for (const char* tile : kTiles) {
        turn(find(tile), in);
    }
}

// ---- the screen's start ----

void LobbyManager::awake() {
    engine::App& a = app();
    LobbyShared& shared = LobbyShared::of(a);
    if (shared.s_Singleton != nullptr && shared.s_Singleton != this) {
        // Back on the lobby screen from a match: the running lobby stays, this copy goes.
        a.world().destroy(gameObject());
        // Leaving before running_ is set makes update and onDestroy do nothing for this copy.
        // Otherwise its destruction would stop the node that the running lobby still uses.
        return;
    }
    ensureSettingsObject(a);
    shared.s_Singleton = this;
    running_ = true;
    _lobbyHooks = gameObject().getComponent<LobbyHandoverHook>();
    if (_lobbyHooks == nullptr) {
        _lobbyHooks = &gameObject().addComponent<LobbyHandoverHook>();
    }
    lookUpObjects();
    // The main menu panel is the starting point for ChangeTo, which hides whatever currentPanel_
    // refers to.
    currentPanel_ = mainMenuPanel_;
    turn(obj(backButton_), false);
    a.world().dontDestroyOnLoad(gameObject());
    SetServerInfo("Offline", "None");
    p_cnt = 2;
    // Everything in both role groups starts hidden (JoinButton, below, is the one client object
    // not in this list). client_or_server toggles the groups and relies on this start.
    for (const char* name : kServerGroup) {
        turn(find(name), false);
    }
    turn(find("stolbik"), false);
    turn(find("JoinButton"), false);
    bindNodeEvents();
    // A failure to show the banner is logged and the lobby carries on without it.
    try {
        setBannerShown(a, true);
    } catch (const std::exception& e) {
        a.log().error(std::string("DREVAN ERROR ") + e.what());
    }
}

// A name that is not found is logged and leaves an empty reference. obj then gives null for it,
// which turn ignores, so the screen still starts.
void LobbyManager::lookUpObjects() {
    auto weak = [this](const char* name) {
        engine::GameObject* o = find(name);
        if (o == nullptr) {
            app().log().errorf("The lobby screen has no object {}", name);
            return engine::WeakObject();
        }
        return o->weak();
    };
    mainMenuPanel_ = weak("mainMenuPanel");
    lobbyPanel_ = weak("lobbyPanel");
    infoPanel_ = weak("infoPanel");
    countdownPanel_ = weak("countdownPanel");
    topPanel_ = weak("topPanel");
    backButton_ = weak("backButton");
    addPlayerButton_ = weak("addPlayerButton");
    content_ = weak("PlayerListContent");
    rowTemplate_ = weak("PlayerRowTemplate");
}

void LobbyManager::update() {
    if (!running_) {
        return;
    }
    LobbyShared::of(app()).purge();
    stepMatchPlayers();
    // A match being left leads out itself (the controller winds this manager down); with no
    // match on the screen the menu loads once and the manager goes.
    if (isTerminate && app().world().findIncludingInactive("Cmgr") == nullptr) {
        // Cleared before the load, so that one request to terminate leads to one load of the menu.
        isTerminate = false;
        app().world().destroy(gameObject());
        app().screens().load(kMenuScreen);
    }
}

void LobbyManager::onDestroy() {
    if (!running_) {
        return;
    }
    running_ = false;
    engine::App& a = app();
    netlayer::Node& n = node();
    // The handlers are dropped before the node stops, so that stopping it cannot call back into a
    // manager that is being destroyed.
    n.events() = {};
    n.stop();
    LobbyShared& shared = LobbyShared::of(a);
    // The shared pointer is cleared only while it still names this manager, so a different one
    // registered there is kept.
    if (shared.s_Singleton == this) {
        shared.s_Singleton = nullptr;
    }
    shared.colorInUse.clear();
}

// ---- role choice and options ----

void LobbyManager::client_or_server(int d) {
    // Each call first puts the role choice away and offers the back button; case 2 then reverses
    // this. Cases 0 and 1 toggle their group and "stolbik", so they expect them hidden: choosing
    // the same role twice without going back would hide its controls again.
    turn(find("cliShow"), false);
    turn(find("srvShow"), false);
    turn(find("exit"), false);
    // The screen's title stands where the settings panels' captions go: it goes with the role
    // choice.
    turn(find("title"), false);
    turn(obj(backButton_), true);
    // Set for every role, so the back button leads to case 2 until hosting or joining puts another
    // action here.
    backDelegate = [this] { client_or_server(2); };
    switch (d) {
    case 0:
        setText("chrole", "SERVER SETTINGS");
        arrangeSettingsPanel(false);
        for (const char* name : kServerGroup) {
            toggle(name);
        }
        toggle("stolbik");
        setText("InputField", findLocaNetworkInterface());
        if (engine::GameObject* o = find("InputField")) {
            if (auto* f = o->getComponent<engine::InputField>()) {
                // The host's field displays the chosen local address and is locked; case 1 unlocks
                // it, because Join reads the address from it.
                f->setInteractable(false);
            }
        }
        break;
    case 1:
        setText("chrole", "CLIENT SETTINGS");
        arrangeSettingsPanel(true);
        for (const char* name : kClientGroup) {
            toggle(name);
        }
        toggle("stolbik");
        if (engine::GameObject* o = find("InputField")) {
            if (auto* f = o->getComponent<engine::InputField>()) {
                f->setInteractable(true);
                f->setTextWithoutNotify("Write server IP or HOSTNAME");
            }
        }
        if (engine::GameObject* o = find("LobbyManager")) {
            if (auto* m = o->getComponent<LobbyManager>()) {
                m->isClnt = true;
            }
        }
        break;
    case 2:
        // "den" belongs to the host's group alone, so seeing it means the host's settings are open
        // and toggling hides them. Otherwise the client's group is turned away outright, which is
        // harmless if it was hidden already.
        if (shown(find("den"))) {
            for (const char* name : kServerGroup) {
                toggle(name);
            }
        } else {
            for (const char* name : kClientGroup) {
                turn(find(name), false);
            }
            turn(find("exit"), true);
        }
        turn(find("title"), true);
        turn(obj(backButton_), false);
        turn(find("stolbik"), false);
        turn(find("cliShow"), true);
        turn(find("srvShow"), true);
        setLobbyBoardRight(1.0f);
        break;
    default:
        break;
    }
}

// Case 0 rereads all the sliders at once, whichever was moved, and copies the player count to the
// node. Cases 1 and 2 each flip one flag and change its picture, so a caller that wants a certain
// value must compare first.
void LobbyManager::chgMPValues(int s) {
    switch (s) {
    case 0: {
        p_cnt = static_cast<int>(slider("p_cnt_sld"));
        setText("p_cnt", lobby::playerCountCaption(p_cnt));
        const int t = static_cast<int>(slider("t_lim_sld"));
        // Zero is kept as it is because it stands for no limit. A positive time goes through
        // roundUpMinutes, and the slider is then moved to the rounded value so that handle,
        // caption and option agree.
        if (t <= 0) {
            t_lim_val = static_cast<float>(t);
            setText("t_lim", lobby::timeCaption(t));
        } else {
            const int rounded = lobby::roundUpMinutes(t);
            t_lim_val = static_cast<float>(rounded);
            if (auto* sl = find("t_lim_sld")->getComponent<engine::Slider>()) {
                // Set without notifying, so that correcting the slider does not raise another
                // change while this one is being handled.
                sl->setValueWithoutNotify(static_cast<float>(rounded));
            }
            setText("t_lim", lobby::timeCaption(rounded));
        }
        e_lim_val = static_cast<int>(slider("e_lim_sld"));
        setText("e_lim", lobby::errorsCaption(e_lim_val));
        fieldsz = static_cast<int>(slider("fld"));
        setText("sz_cap", lobby::sizeCaption(fieldsz));
        density = slider("den");
        setText("density_cap", lobby::densityCaption(density));
        netlayer::LobbySettings& l = node().lobby();
        // The chosen count is both minimum and maximum, so 4 means exactly four players, with one
        // for each connection.
        l.minPlayers = p_cnt;
        l.maxPlayers = p_cnt;
        l.maxPlayersPerConnection = 1;
        break;
    }
    case 1:
        allow_hints = !allow_hints;
        setSprite("hint_btn", allow_hints ? kHintOn : kHintOff);
        break;
    case 2:
        allow_slash = !allow_slash;
        setSprite("dir_btn", allow_slash ? kDirOn : kDirOff);
        break;
    default:
        break;
    }
}

std::string LobbyManager::findLocaNetworkInterface() {
    return lobby::chooseHostAddress(LobbyShared::of(app()).addresses->addresses());
}

void LobbyManager::renewIPfield() {
    setText("InputField", findLocaNetworkInterface());
}

void LobbyManager::onEditPort() {
    engine::GameObject* o = find("InputPort");
    auto* field = o == nullptr ? nullptr : o->getComponent<engine::InputField>();
    if (field == nullptr) {
        return;
    }
    // Text that gives no port leaves the node with the port it had.
    const std::optional<std::uint16_t> port = lobby::portFromText(field->text());
    if (!port) {
        return;
    }
    // When the result is 65535 but the field says something else, the field is rewritten to match
    // what the node will use. No edit event is raised by this.
    if (*port == 65535 && field->text() != "65535") {
        field->setTextWithoutNotify("65535");
    }
    node().setPort(*port);
}

// ---- hosting and joining ----

void LobbyManager::PlayAndHost() {
    netlayer::Node& n = node();
    // The limits are written again here, so hosting uses p_cnt even if no slider has been read
    // since the screen opened.
    n.lobby().minPlayers = p_cnt;
    n.lobby().maxPlayers = p_cnt;
    n.lobby().maxPlayersPerConnection = 1;
    // On failure the settings stay on screen and the info panel gives the node's last error for
    // the server connection. Its Close button has no action of its own and just hides the panel.
    if (n.startHost()) {
        turn(find("exit"), false);
    } else {
        showInfo("Client error! " + lobby::clientErrorText(
                                        static_cast<int>(n.lastError(netlayer::kServerConnection))),
                 "Close");
    }
}

void LobbyManager::Join() {
    engine::GameObject* o = find("InputField");
    auto* field = o == nullptr ? nullptr : o->getComponent<engine::InputField>();
    // Without the field the address is empty. The port is not read here: onEditPort has to have
    // passed it to the node before.
    const std::string address = field == nullptr ? std::string() : field->text();
    netlayer::Node& n = node();
    n.setAddress(address);
    n.startClient();
    // Replaces the way back to the role choice, so that Cancel on the connecting panel stops the
    // client as well.
    backDelegate = [this] { StopClientClbk(); };
    DisplayIsConnecting();
    SetServerInfo("Connecting...", address);
    // While connecting, the back button is hidden and the info panel's Cancel takes its place.
    turn(obj(backButton_), false);
}

void LobbyManager::AddLocalPlayer() {
    node().addLocalPlayer();
}

void LobbyManager::RemovePlayer(LobbyPlayer& player) {
    player.removeFromLobby();
}

// This sends the message and no more; the connection is not closed here.
void LobbyManager::KickPlayer(netlayer::ConnectionId connection) {
    node().sendMessage(connection, MsgKicked);
}

void LobbyManager::SetServerInfo(const std::string& status, const std::string& host) {
    setText("statusInfo", status);
    setText("hostInfo", host);
}

// ---- panels and going back ----

void LobbyManager::showInfo(const std::string& text, const std::string& caption,
                            std::function<void()> action) {
    setText("infoText", text);
    setText("infoButton", caption);
    // Replaces the action of any earlier message, so only the latest one can run.
    infoAction_ = std::move(action);
    turn(obj(infoPanel_), true);
}

void LobbyManager::InfoButton() {
    // The action is moved out and its slot emptied before it runs. It therefore runs once, and an
    // action stored during the call is not wiped afterwards.
    std::function<void()> action = std::move(infoAction_);
    infoAction_ = {};
    if (action) {
        action();
    }
    turn(obj(infoPanel_), false);
}

void LobbyManager::showCountdown(int n) {
    setText("countdownText", "Match Starting in " + std::to_string(n));
    // Zero hides the panel; the text is still written but cannot be seen.
    turn(obj(countdownPanel_), n != 0);
}

// Fills the tiles without showing them; turnTiles does that separately.
void LobbyManager::fillTiles(int seats, int sz, bool hints, bool mdir, float den, float t, int e) {
    setText("sync_seats", lobby::seatsTile(seats));
    setText("sync_sz", lobby::sizeTile(sz));
    setSprite("sync_hint", hints ? kTileHintOn : kTileHintOff);
    setSprite("sync_mdir", mdir ? kTileDirOn : kTileDirOff);
    setText("sync_den", lobby::densityTile(den));
    setText("sync_tlim", lobby::timeTile(t));
    setText("sync_elim", lobby::errorsTile(e));
}

void LobbyManager::DisplayIsConnecting() {
    // backDelegate is read when Cancel is pressed, not when the panel opens, so a later change of
    // it counts. After Join it is StopClientClbk, which does not restore the role choice itself;
    // the call with 2 does that.
    showInfo("Connecting...", "Cancel", [this] {
        if (backDelegate) {
            backDelegate();
        }
        turn(find("exit"), true);
        client_or_server(2);
    });
}

void LobbyManager::ChangeTo(engine::GameObject* panel) {
    // The old panel is hidden before the new one is shown, so changing to the panel already
    // current leaves it visible.
    turn(obj(currentPanel_), false);
    turn(panel, true);
    // Held weakly, so a panel destroyed in the meantime is simply ignored at the next change.
    currentPanel_ = panel == nullptr ? engine::WeakObject() : panel->weak();
    if (panel != mainMenuPanel()) {
        turn(obj(backButton_), true);
    } else {
        turn(obj(backButton_), false);
        SetServerInfo("Offline", "None");
        _isMatchmaking = false;
    }
}

void LobbyManager::GoBackButton() {
    // A copy is called because the action may assign backDelegate, as client_or_server(2) does,
    // and that would destroy the function object while it is running.
    std::function<void()> back = backDelegate;
    if (back) {
        back();
    }
    isInGame = false;
    stopAllTasks();
    // Needed after the back action: when the host's settings were open, client_or_server(2) hides
    // "exit" and does not bring it back.
    turn(find("exit"), true);
    turnTiles(false);
}

// Also restores the role choice, which resets backDelegate. The client and server versions below
// leave that to their caller.
void LobbyManager::StopHostClbk() {
    node().stop();
    ChangeTo(mainMenuPanel());
    client_or_server(2);
}

void LobbyManager::StopClientClbk() {
    node().stop();
    ChangeTo(mainMenuPanel());
}

void LobbyManager::StopServerClbk() {
    node().stop();
    ChangeTo(mainMenuPanel());
}

void LobbyManager::SimpleBackClbk() {
    ChangeTo(mainMenuPanel());
}

void LobbyManager::toMMenu() {
    // The lobby leaves with its screen: kept, its interface would stay over the menu.
    app().world().destroy(gameObject());
    app().screens().load(kMenuScreen);
}

// count is a change, negative when a player leaves. Local entries with controller id -1 are not
// counted. With one player allowed per connection, the first local player already makes 1 < 1
// false and hides the add button, however many seats are free.
void LobbyManager::OnPlayersNumberModified(int count) {
    _playerNumber += count;
    int locals = 0;
    for (const netlayer::PlayerRef& p : node().localPlayers()) {
        locals += p.controllerId != -1 ? 1 : 0;
    }
    const netlayer::LobbySettings& l = node().lobby();
    turn(obj(addPlayerButton_), locals < l.maxPlayersPerConnection && _playerNumber < l.maxPlayers);
}

void LobbyManager::layOutRows() {
    engine::GameObject* content = playerListContent();
    if (content == nullptr) {
        return;
    }
    int i = 0;
    // The order of the children decides both place and index, not the order of lobbyPlayers. With
    // a row height of 56 the third row (i = 2) stands at y = -112. Every child takes a place, even
    // one that no player owns, and the matching player is told its index so it can pick its row
    // colour.
    for (engine::Transform* child : content->transform().children()) {
        if (auto* rect = child->gameObject().getComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {0.0f, -kRowHeight * static_cast<float>(i)};
        }
        for (LobbyPlayer* p : lobbyPlayers(app())) {
            if (p->row() == &child->gameObject()) {
                p->OnPlayerListChanged(i);
            }
        }
        ++i;
    }
}

} // namespace lexidice
