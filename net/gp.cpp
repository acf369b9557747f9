// GP: its commands and calls, the hooks its synchronised values go through, and the waits it
// steps once per frame. The judging of words on the host is in gp_judge.cpp.
#include "net/gp.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/state_stream.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"

#include <algorithm>
#include <fmt/format.h>

namespace lexidice {

namespace {

/// How often the all-together wait looks again: for the player objects, for their fields.
constexpr double kCountPoll = 1.0;
constexpr double kLoadedPoll = 1.2;
/// A wait for players or fields that never come is given up after this, and logged.
constexpr double kLongestWait = 120.0;

/// Every match player still here has reached the error limit (an empty match has not).
bool allAtLimit(const std::vector<GP*>& all) {
    return !all.empty() &&
           std::all_of(all.begin(), all.end(), [](GP* p) { return p->isGainLimit.get(); });
}

netlayer::Int16Array wire(const std::vector<std::int16_t>& v) {
    return netlayer::Int16Array{v};
}

glm::vec4 toVec(const netlayer::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

std::vector<GP*> matchPlayers(engine::App& app) {
    std::vector<GP*> out;
    for (netlayer::NetObject* o : netlayer::Node::of(app).objects()) {
        if (auto* gp = dynamic_cast<GP*>(o)) {
            out.push_back(gp);
        }
    }
    return out;
}

GP* matchPlayerNamed(engine::App& app, const std::string& name) {
    for (GP* gp : matchPlayers(app)) {
        if (gp->playerName.get() == name) {
            return gp;
        }
    }
    return nullptr;
}

GP::GP(engine::App& app) : NetObject(kKind), app_(app) {
    using netlayer::Int16Array;
    handle<std::int32_t>(kCmdFinished, [this](std::int32_t s) { finishedOnHost(s); });
    handle<>(kCmdStartTimer, [this] { startTimerOnHost(); });
    handle<>(kCmdSynSym, [this] {
        fieldAsked_ = true;
        fieldAskedAt_ = app_.clock().time();
        answerFieldRequest();
    });
    handle<std::string>(kCmdPlayerReady, [this](std::string n) { playerReadyOnHost(n); });
    handle<std::string, std::string, Int16Array, Int16Array>(
        kCmdWordConfirm, [this](std::string w, std::string user, Int16Array x, Int16Array y) {
            wordConfirmOnHost(w, user, x.values, y.values);
        });
    handle<std::string>(kCmdIsGain, [this](std::string nm) { isGainOnHost(nm); });
    handle<std::string>(kCmdHintRenew, [this](std::string n) { hintRenewOnHost(n); });
    handle<std::int32_t>(kRpcFinished, [this](std::int32_t s) { finishedHere(s); });
    handle<>(kRpcStartTimer, [this] { startTimerHere(); });
    handle<std::string>(kRpcIsGain, [this](std::string nm) { isGainHere(nm); });
    handle<>(kRpcGetStat, [this] { refreshStandings(); });
    handle<>(kTargetWDeselect, [this] {
        if (Cmgr* c = cmgr()) {
            c->mcr->wDeselect();
        }
        CmdIsGain(playerName.get());
    });
    handle<netlayer::ByteArray>(kTargetSynSym,
                                [this](netlayer::ByteArray b) { synSymHere(b.bytes); });
}

GP::~GP() = default;

Cmgr* GP::cmgr() const {
    engine::GameObject* o = app_.world().findIncludingInactive("Cmgr");
    return o == nullptr ? nullptr : o->getComponent<Cmgr>();
}

bool GP::isClientNode() const {
    LobbyManager* m = LobbyShared::of(app_).s_Singleton;
    return m != nullptr && m->isClnt;
}

void GP::refreshStandings() const {
    if (Cmgr* c = cmgr()) {
        c->getStat();
    }
}

MatchPlayerFigures GP::figures() const {
    return {playerName.get(), toVec(playerColor.get()),
            wc.get(),         ec.get(),
            hc.get(),         xc.get(),
            sc.get(),         loaded.get(),
            isGainLimit.get()};
}

bool GP::namesSender(const std::string& name, const char* command) const {
    if (name == playerName.get()) {
        return true;
    }
    app_.log().warningf("{} from {} names the player \"{}\": dropped.", command, playerName.get(),
                        name);
    return false;
}

// ---- commands ----

void GP::CmdFinished(int status) {
    sendCommand(kCmdFinished, static_cast<std::int32_t>(status));
}
void GP::CmdStartTimer() {
    sendCommand(kCmdStartTimer);
}
void GP::CmdSynSym() {
    sendCommand(kCmdSynSym);
}
void GP::CmdPlayerReady(const std::string& name) {
    sendCommand(kCmdPlayerReady, name);
}
void GP::CmdWordConfirm(const std::string& w, const std::string& user,
                        const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y) {
    sendCommand(kCmdWordConfirm, w, user, wire(x), wire(y));
}
void GP::CmdIsGain(const std::string& nm) {
    sendCommand(kCmdIsGain, nm);
}
void GP::CmdHintRenew(const std::string& user_name) {
    sendCommand(kCmdHintRenew, user_name);
}
void GP::RpcFinished(int status) {
    callClients(kRpcFinished, static_cast<std::int32_t>(status));
}
void GP::RpcStartTimer() {
    callClients(kRpcStartTimer);
}
void GP::RpcIsGain(const std::string& nm) {
    callClients(kRpcIsGain, nm);
}
void GP::RpcGetStat() {
    callClients(kRpcGetStat);
}
void GP::TargetWDeselect(netlayer::ConnectionId c) {
    callConnection(c, kTargetWDeselect);
}
void GP::TargetSynSym(netlayer::ConnectionId con, const std::vector<std::uint8_t>& b) {
    callConnection(con, kTargetSynSym, netlayer::ByteArray{b});
}

// ---- the host's side ----

void GP::finishedOnHost(std::int32_t status) {
    // The match ends for every player: only when it has ended by the host's own count.
    bool over = false;
    if (status == 1) {
        const Cmgr* c = cmgr();
        over = c != nullptr && std::none_of(c->gs.lst.begin(), c->gs.lst.end(),
                                            [](const Path& p) { return !p.isSeen; });
    } else if (status == 0) {
        over = allAtLimit(matchPlayers(app_));
    }
    if (!over) {
        app_.log().warningf("CmdFinished({}) from {}: the match is not over; dropped.", status,
                            playerName.get());
        return;
    }
    RpcFinished(status);
}

void GP::startTimerOnHost() {
    const std::vector<GP*> all = matchPlayers(app_);
    if (!std::all_of(all.begin(), all.end(), [](GP* p) { return p->loaded.get(); })) {
        app_.log().warningf("CmdStartTimer from {} before every field is in place; dropped.",
                            playerName.get());
        return;
    }
    RpcStartTimer();
}

void GP::answerFieldRequest() {
    if (!fieldAsked_) {
        return;
    }
    GP* own = nullptr;
    for (GP* p : matchPlayers(app_)) {
        if (p->ownerConnection() == netlayer::kLocalConnection) {
            own = p;
        }
    }
    if (own != nullptr && !own->loaded.get()) {
        if (app_.clock().time() - fieldAskedAt_ > kLongestWait) {
            app_.log().errorf("The host's field was not ready in {} s: {} gets none.", kLongestWait,
                              playerName.get());
            fieldAsked_ = false;
        }
        return; // asked again at the next frame
    }
    fieldAsked_ = false;
    Cmgr* c = cmgr();
    if (c == nullptr) {
        app_.log().error("CmdSynSym: no match controller to take the field from.");
        return;
    }
    const auto bytes =
        Serialize(c->gs, [this](std::string_view why) { app_.log().error(std::string(why)); });
    if (!bytes) {
        return;
    }
    TargetSynSym(ownerConnection(), *bytes);
}

void GP::playerReadyOnHost(const std::string& name) {
    if (!namesSender(name, "CmdPlayerReady")) {
        return;
    }
    loaded = true;
}

void GP::isGainOnHost(const std::string& nm) {
    if (!namesSender(nm, "CmdIsGain")) {
        return;
    }
    const Cmgr* c = cmgr();
    if (c == nullptr) {
        return;
    }
    if (c->gs.errlim > 0 && ec.get() >= c->gs.errlim) {
        isGainLimit = true;
    }
    // The wait goes out before the end: the last player at the limit reads the end banner.
    RpcIsGain(nm);
    if (allAtLimit(matchPlayers(app_))) {
        CmdFinished(0);
    }
}

void GP::hintRenewOnHost(const std::string& name) {
    if (!namesSender(name, "CmdHintRenew")) {
        return;
    }
    hc = hc.get() + 1;
    RpcGetStat();
}

// ---- every node's side ----

void GP::finishedHere(std::int32_t status) {
    LobbyShared::of(app_).matchCalls.finished++;
    if (Cmgr* c = cmgr()) {
        c->startTask(c->addAchievements(status));
    }
}

void GP::startTimerHere() {
    LobbyShared::of(app_).matchCalls.startTimer++;
    Cmgr* c = cmgr();
    if (c == nullptr || c->run.clockStarted) {
        return; // one clock per node, however many clients asked for it
    }
    c->loaded = true;
    c->isPlay = true;
    c->startgtime();
}

void GP::isGainHere(const std::string& nm) {
    Cmgr* c = cmgr();
    if (c == nullptr || !c->gs.me || nm != *c->gs.me || nm != playerName.get()) {
        return;
    }
    const std::int32_t lim = c->gs.errlim;
    // A wait arriving after the end would cover the end banner.
    if (c->run.ended || lim == -1 || lim == 0 || ec.get() < lim) {
        return;
    }
    c->mcr->setRot(true);
    if (c->svpanel != nullptr) {
        c->svpanel->setActive(true);
    }
    try {
        c->setText("load_bar_text", kGainLimitWait);
        if (engine::GameObject* caption = c->object("load_bar_text")) {
            caption->transform().setLocalScale({1, 1, 1});
        }
    } catch (const std::exception&) {
    }
    try {
        for (const char* name : {"save_ok_btn", "save_no_btn"}) {
            if (engine::GameObject* b = c->object(name)) {
                b->transform().setLocalEulerAngles({90, 0, 0});
            }
        }
    } catch (const std::exception&) {
    }
    // The panel is the save question's: its disk picture and back control mean nothing here.
    for (const char* name : {"save_im", "save_back_btn"}) {
        c->setActive(name, false);
    }
    // The host keeps the flag; a client shows it and waits for the host's value.
    if (isServer()) {
        isGainLimit = true;
    }
}

void GP::synSymHere(const std::vector<std::uint8_t>& b) {
    if (Cmgr* c = cmgr()) {
        c->startTask(c->SynSym(b));
    } else {
        app_.log().error("TargetSynSym: no match controller to take the field.");
    }
}

// ---- hooks ----

void GP::OnWord(std::int32_t w) {
    wc = w;
    refreshStandings();
    Cmgr* c = cmgr();
    if (c == nullptr) {
        return;
    }
    c->mcr->LightItUp();
    if (std::any_of(c->gs.lst.begin(), c->gs.lst.end(), [](const Path& p) { return !p.isSeen; })) {
        return;
    }
    if (isServer()) {
        // After the verdict that found the last word has gone out.
        finishPending_ = true;
    } else if (isLocalPlayer()) {
        CmdFinished(1);
    }
}

void GP::OnError(std::int32_t e) {
    ec = e;
    refreshStandings();
    if (Cmgr* c = cmgr(); c != nullptr && isClientNode() && isLocalPlayer()) {
        c->gs.errcnt += 1;
    }
}

void GP::OnExtra(std::int32_t e) {
    xc = e;
    if (Cmgr* c = cmgr(); c != nullptr && isClientNode() && isLocalPlayer()) {
        c->gs.extrascnt += 1;
    }
}

void GP::OnScore(std::int32_t s) {
    sc = s;
    refreshStandings();
}

void GP::OnHint(std::int32_t h) {
    hc = h;
    if (Cmgr* c = cmgr(); c != nullptr && c->sel_player == playerName.get()) {
        c->getStat();
    }
}

void GP::OnLoaded(bool b) {
    loaded = b;
}

void GP::OnGainLimit(bool b) {
    isGainLimit = b;
}

// ---- start, waits, end ----

void GP::onStartClient() {
    gone_ = false;
    if (!isLocalPlayer()) {
        refreshStandings();
        return;
    }
    if (Cmgr* c = cmgr()) {
        c->gs.me = playerName.get();
        c->sel_player = playerName.get();
        c->setText("cur_player_cap", playerName.get());
    }
    together_ = 1;
    togetherNext_ = app_.clock().time();
    togetherSince_ = togetherNext_;
}

void GP::step() {
    if (finishPending_) {
        finishPending_ = false;
        CmdFinished(1);
    }
    answerFieldRequest();
    if (together_ == 0 || together_ == 3 || app_.clock().time() < togetherNext_) {
        return;
    }
    LobbyManager* m = LobbyShared::of(app_).s_Singleton;
    const std::vector<GP*> all = matchPlayers(app_);
    if (together_ == 1) {
        if (m != nullptr && m->_playerNumber != static_cast<int>(all.size())) {
            if (app_.clock().time() - togetherSince_ <= kLongestWait) {
                togetherNext_ = app_.clock().time() + kCountPoll;
                return;
            }
            app_.log().errorf("{} of {} players came in {} s: the match goes on with them.",
                              all.size(), m->_playerNumber, kLongestWait);
        }
        together_ = 2;
    }
    // Only the players still here count: one who left is not waited for.
    if (!std::all_of(all.begin(), all.end(), [](GP* p) { return p->loaded.get(); })) {
        togetherNext_ = app_.clock().time() + kLoadedPoll;
        return;
    }
    together_ = 3;
    refreshStandings();
    if (isClientNode()) {
        CmdStartTimer();
    }
}

void finishIfAllAtLimit(engine::App& app) {
    const std::vector<GP*> all = matchPlayers(app);
    const Cmgr* c = all.empty() ? nullptr : all.front()->cmgr();
    if (c == nullptr || c->run.ended || c->gs.errlim <= 0 || !allAtLimit(all)) {
        return;
    }
    app.log().info("A player left and everyone still here is at the error limit: the match ends.");
    all.front()->RpcFinished(0);
}

void GP::onNetworkDestroy() {
    if (gone_) {
        return;
    }
    gone_ = true;
    if (Cmgr* c = cmgr()) {
        // A player's connection may end without a word from them (the host stops hearing a
        // node that has stalled): the name ties the node's own connection line to the match.
        if (!c->run.ended) {
            app_.log().infof("{} left the match.", playerName.get());
        }
        // The others may all be at the error limit already: the host looks again next frame,
        // once this player is off the list.
        if (netlayer::Node::of(app_).isHost() && !c->run.ended) {
            LobbyShared::of(app_).playerLeft = true;
        }
        c->uFin.emplace_back(playerName.get(), toVec(playerColor.get()), wc.get(), ec.get(),
                             hc.get(), xc.get(), sc.get());
        c->getStat();
    }
    LobbyShared::of(app_).releaseMatchPlayer(*this);
}

} // namespace lexidice
