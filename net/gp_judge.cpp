// Judging on the host: every CmdWordConfirm is checked (the sender's own name, one cell per
// letter inside the field, no longer than the field), then judged by the match controller one
// after the other in the order they came, and its verdict applied to the sender's counters and
// broadcast through a lobby entry.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "net/gp.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"

#include <algorithm>

namespace lexidice {

namespace {

/// Why a traced word cannot stand on a field of size n; empty when it can.
std::string traceFault(const std::string& w, const std::vector<std::int16_t>& x,
                       const std::vector<std::int16_t>& y, int n) {
    if (w.empty() || static_cast<int>(w.size()) > n) {
        return "a word of " + std::to_string(w.size()) + " letters on a field of " +
               std::to_string(n);
    }
    if (x.size() != w.size() || y.size() != w.size()) {
        return std::to_string(x.size()) + " and " + std::to_string(y.size()) + " cells for " +
               std::to_string(w.size()) + " letters";
    }
    auto outside = [n](std::int16_t v) { return v < 0 || v >= n; };
    if (std::any_of(x.begin(), x.end(), outside) || std::any_of(y.begin(), y.end(), outside)) {
        return "cells outside the field";
    }
    return {};
}

Cmgr* findCmgr(engine::App& app) {
    engine::GameObject* o = app.world().findIncludingInactive("Cmgr");
    return o == nullptr ? nullptr : o->getComponent<Cmgr>();
}

/// Judges the waiting words one after the other; ends when none is left.
engine::Task judgeWaitingWords(engine::App& app) {
    LobbyShared& shared = LobbyShared::of(app);
    // Also when the task is stopped with its controller: the next match judges anew.
    struct Busy {
        LobbyShared& s;
        explicit Busy(LobbyShared& x) : s(x) { s.judging = true; }
        ~Busy() { s.judging = false; }
    } busy(shared);
    while (!shared.waitingWords.empty()) {
        WaitingWord job = std::move(shared.waitingWords.front());
        shared.waitingWords.pop_front();
        Cmgr* c = findCmgr(app);
        if (c == nullptr) {
            app.log().warningf("'{}' from {} and {} more: no match to judge them; dropped.", job.w,
                               job.user, shared.waitingWords.size());
            shared.waitingWords.clear();
            break;
        }
        char16_t verdict = job.fault ? u'3' : 0;
        if (!job.fault) {
            co_await c->wordConfirm(job.w, job.user, job.x, job.y, verdict);
        }
        // The sender may have left while the dictionary answered.
        if (auto* gp = dynamic_cast<GP*>(netlayer::Node::of(app).find(job.sender))) {
            gp->applyVerdict(verdict, job.w, job.user, job.x, job.y);
        } else {
            app.log().warningf("'{}' from {}: the sender left before its verdict; dropped.", job.w,
                               job.user);
        }
    }
}

} // namespace

void GP::wordConfirmOnHost(const std::string& w, const std::string& user,
                           const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y) {
    if (!namesSender(user, "CmdWordConfirm")) {
        return;
    }
    Cmgr* c = cmgr();
    if (c == nullptr || c->run.ended) {
        app_.log().warningf("CmdWordConfirm '{}' from {}: {}; dropped.", w, playerName.get(),
                            c == nullptr ? "no match is loaded" : "the match has ended");
        return;
    }
    LobbyShared& shared = LobbyShared::of(app_);
    const auto waiting = std::count_if(shared.waitingWords.begin(), shared.waitingWords.end(),
                                       [&](const WaitingWord& j) { return j.sender == netId(); });
    if (static_cast<std::size_t>(waiting) >= kMostWaitingWords) {
        app_.log().warningf("CmdWordConfirm from {}: {} words wait already; dropped.",
                            playerName.get(), waiting);
        return;
    }
    WaitingWord job{netId(), w, user, x, y, false};
    if (const std::string fault = traceFault(w, x, y, c->gs.sz); !fault.empty()) {
        // Judged an error without looking at the field: nothing of the state changes.
        app_.log().warningf("CmdWordConfirm from {}: {}; an error.", playerName.get(), fault);
        job.fault = true;
        job.x.clear();
        job.y.clear();
    }
    shared.waitingWords.push_back(std::move(job));
    if (!shared.judging) {
        c->startTask(judgeWaitingWords(app_));
    }
}

void GP::applyVerdict(char16_t verdict, const std::string& w, const std::string& user,
                      const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y) {
    Cmgr* c = cmgr();
    if (c == nullptr) {
        app_.log().warningf("The verdict on '{}' from {}: no match is loaded; dropped.", w, user);
        return;
    }
    const bool known = verdict == u'1' || verdict == u'2' || verdict == u'3' || verdict == u'F';
    switch (verdict) {
    case u'1':
    case u'F':
        wc = wc.get() + 1;
        break;
    case u'2':
        wc = wc.get() + 1;
        xc = xc.get() + 1;
        break;
    case u'3':
        ec = ec.get() + 1;
        break;
    default:
        break;
    }
    // The score is in place before the verdict goes out: a node that ends the match on it
    // records the last word's points (the node sends values changed before a call first).
    sc = sc.get() + c->changeScore("DEFAULT", verdict, w);
    // A word refused without a verdict (found already, or the dictionary did not answer)
    // clears the sender's trace as an error does; nothing else goes out for it.
    if (verdict == u'3' || !known) {
        TargetWDeselect(ownerConnection());
    }
    if (!known) {
        return;
    }
    const std::vector<LobbyPlayer*> entries = lobbyPlayers(app_);
    if (entries.empty()) {
        app_.log().error("No lobby entry to send the verdict through.");
        return;
    }
    entries.front()->RpcConfirmationResult(verdict, w, user, netlayer::Int16Array{x},
                                           netlayer::Int16Array{y});
}

} // namespace lexidice
