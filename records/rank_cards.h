// The rank cards of the records screen: one card per player with single-player records, in a
// horizontal strip under the container `total`, each turning over between its statistics side
// and its rank side. The card template `cell_0` is built in code; the other cards are copies.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class App;
class Log;
class GameObject;
class Transform;
} // namespace engine

namespace lexidice {

class AState;

/// One player's single-player aggregate row.
struct MA_record {
    int sc = 0;
    int wc = 0;
    int coh = 0;
    int coe = 0;
    float awc = 0;
    float acoh = 0;
    float acoe = 0;
    float asz = 0;
    int count = 0;
    float alc = 0;
    int ccs = 0;
};

/// One card's place in the strip: anchors x0 … x1 of the container; `card` is the index its
/// turn-over button passes to showBack.
struct CardSlot {
    std::string name;
    int card = 0;
    float x0 = 0;
    float x1 = 0;
};

/// The strip for `count` cards: the container is `groups` parent widths wide (`perWidth` cards
/// per width, three by default); slots left to right, cell_0 (the best player) first. Empty for
/// no cards.
struct CardLayout {
    int groups = 0;
    std::vector<CardSlot> slots;
};
CardLayout cardLayout(int count, int perWidth = 3);

/// Builds the card template `cell_0` with its seventeen children under `total`.
engine::GameObject& buildCardTemplate(engine::App& app, engine::Transform& total);

/// Builds `count` cards under `total` (nothing for 0), two per width instead of three while the
/// screen lays out compact (engine::compactCanvas); a click on a card's button calls `turn(card)`.
void buildCards(engine::App& app, engine::Transform& total, int count,
                const std::function<void(int)>& turn);

/// Lays `count` cards under `total` from the template `first` already there: the
/// others are copies of it. A card without its turn-over button is logged and ends the laying.
void layCards(engine::App& app, engine::Transform& total, engine::GameObject& first, int count,
              const std::function<void(int)>& turn);

/// Turns a card over: the statistics side's children and the rank side's swap their shown state.
void turnCard(engine::GameObject& card);

/// Writes the player's name, totals, averages and rank title into the card.
void fillCard(engine::GameObject& card, const std::string& name, const MA_record& r);

/// Players with single-player records, highest total score first, and their aggregates; the
/// records store's database. Answers that do not come leave the lists short (logged).
std::vector<std::string> rankedPlayers(AState& a, engine::Log& log);
MA_record playerAggregate(AState& a, engine::Log& log, const std::string& name);

} // namespace lexidice
