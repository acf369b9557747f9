// Achievement: the rank cards panel. The cards are built in code under `total` each time the
// panel opens and destroyed when it closes.
#include "engine/app.h"
#include "engine/log.h"
#include "engine/world.h"
#include "persistent/android_caller.h"
#include "records/achievement.h"
#include "records/rank_cards.h"

#include <exception>

namespace lexidice {

namespace {

constexpr const char* kExtraWordsNote =
    "NOTE: Extra words (yellow colored) are not counted. It will affect only on score pointers.";

engine::GameObject* childNamed(engine::GameObject& parent, const std::string& name) {
    for (engine::Transform* child : parent.transform().children()) {
        if (!child->gameObject().destroyed() && child->gameObject().name() == name) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

} // namespace

void Achievement::togglePanelCards() {
    auto panel = prdlg.lock();
    if (!panel) {
        return;
    }
    engine::GameObject* total = find("total");
    if (panel->activeSelf() && total != nullptr) {
        // Copy first: destroying detaches the children from the list being walked.
        const std::vector<engine::Transform*> cards = total->transform().children();
        for (engine::Transform* card : cards) {
            app().world().destroy(card->gameObject());
        }
    }
    panel->setActive(!panel->activeSelf());
    if (panel->activeSelf()) {
        fillRankCards();
    }
}

void Achievement::buildCardList(int count) {
    if (engine::GameObject* total = find("total")) {
        buildCards(app(), total->transform(), count, [this](int card) { showBack(card); });
    }
}

void Achievement::showBack(int card) {
    engine::GameObject* total = find("total");
    if (engine::GameObject* c =
            total != nullptr ? childNamed(*total, "cell_" + std::to_string(card)) : nullptr) {
        turnCard(*c);
    }
}

void Achievement::fillRankCards() {
    if (!a || a->ac == nullptr) {
        return;
    }
    try {
        a->ac->waiticks().clear();
    } catch (const std::exception&) {
        // A table that cannot be cleared holds only stale answers; the queries below use their
        // own keys.
    }
    keepNoticesAboveTheButtons();
    a->ac->Toast(kExtraWordsNote);
    engine::Log& log = app().log();
    const std::vector<std::string> players = rankedPlayers(*a, log);
    buildCardList(static_cast<int>(players.size()));
    engine::GameObject* total = find("total");
    if (total == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        const MA_record r = playerAggregate(*a, log, players[i]);
        if (engine::GameObject* card = childNamed(*total, "cell_" + std::to_string(i))) {
            fillCard(*card, players[i], r);
        }
    }
}

} // namespace lexidice
