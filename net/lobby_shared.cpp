#include "net/lobby_shared.h"

#include "engine/app.h"
#include "net/lobby_player.h"

#include <algorithm>

namespace lexidice {

LobbyShared::LobbyShared() = default;
LobbyShared::~LobbyShared() = default;

LobbyShared& LobbyShared::of(engine::App& app) {
    if (LobbyShared* shared = app.provided<LobbyShared>()) {
        return *shared;
    }
    auto shared = std::make_shared<LobbyShared>();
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
        released_.push_back(std::move(*it));
        entries_.erase(it);
    }
}

void LobbyShared::purge() {
    released_.clear();
}

std::vector<LobbyPlayer*> LobbyShared::entries() const {
    std::vector<LobbyPlayer*> out;
    for (const auto& e : entries_) {
        out.push_back(e.get());
    }
    return out;
}

} // namespace lexidice
