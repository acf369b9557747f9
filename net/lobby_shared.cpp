/*
 * Owns the lobby entries and match players of one App and controls when they are freed. An object
 * goes into a live list when made, moves to a released list when it leaves, and is destroyed at
 * purge(). References to it hold until then, because the lists move only the owning pointers.
 */
#include "net/lobby_shared.h"

#include "engine/app.h"
#include "net/gp.h"
#include "net/lobby_player.h"

#include <algorithm>

namespace lexidice {

// Defined here, where LobbyPlayer and GP are complete types; the header only declares them, and
// deleting through unique_ptr needs the full type.
LobbyShared::LobbyShared() = default;
LobbyShared::~LobbyShared() = default;

LobbyShared& LobbyShared::of(engine::App& app) {
    if (LobbyShared* shared = app.provided<LobbyShared>()) {
        return *shared;
    }
    auto shared = std::make_shared<LobbyShared>();
    // The App must share ownership, or the reference returned below would outlive its object.
    app.provide(shared);
    return *shared;
}

LobbyPlayer& LobbyShared::makeEntry(engine::App& app) {
    entries_.push_back(std::make_unique<LobbyPlayer>(app));
    return *entries_.back();
}

void LobbyShared::release(LobbyPlayer& entry) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.get() == &entry; });
    if (it != entries_.end()) {
        // Moved out before the erase, which would otherwise destroy the entry. One that is not in
        // the list is ignored.
        released_.push_back(std::move(*it));
        entries_.erase(it);
    }
}

void LobbyShared::purge() {
    released_.clear();
    releasedPlayers_.clear();
}

GP& LobbyShared::makeMatchPlayer(engine::App& app) {
    players_.push_back(std::make_unique<GP>(app));
    return *players_.back();
}

void LobbyShared::releaseMatchPlayer(GP& player) {
    auto it = std::find_if(players_.begin(), players_.end(),
                           [&](const auto& p) { return p.get() == &player; });
    if (it != players_.end()) {
        releasedPlayers_.push_back(std::move(*it));
        players_.erase(it);
    }
}

std::vector<GP*> LobbyShared::matchPlayersMade() const {
    std::vector<GP*> out;
    for (const auto& p : players_) {
        out.push_back(p.get());
    }
    return out;
}

std::vector<LobbyPlayer*> LobbyShared::entries() const {
    std::vector<LobbyPlayer*> out;
    for (const auto& e : entries_) {
        out.push_back(e.get());
    }
    return out;
}

} // namespace lexidice
