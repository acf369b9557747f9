// Rank cards: the strip layout, the card template and its copies, turning a card over, and the
// player queries that fill them.
#include "records/rank_cards.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "persistent/a_state.h"
#include "persistent/android_caller.h"
#include "plugin/cursor.h"
#include "records/rank_title.h"

#include <array>
#include <exception>
#include <optional>

namespace lexidice {

namespace {

enum class Kind { Image, Text, Button };
// The face of the card a child belongs to. Stats children show first, Rank children start hidden,
// and turnCard swaps the two while Both stays in view.
enum class Side { Both, Stats, Rank };

// One row of the card's child table. The anchors are fractions of the card, measured from its
// lower left corner, so a card keeps its proportions at whatever width layCards gives it.
struct ChildLayout {
    const char* name;
    Kind kind;
    const char* sheet; ///< sprite sheet for images
    int sprite;
    const char* text;
    glm::vec4 color;
    int minSize; ///< best fit range; 0: default range
    int maxSize;
    engine::TextAnchor alignment;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    Side side;
};

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGreen{0.21f, 0.98f, 0.31f, 1};
constexpr glm::vec4 kCaption{0.6f, 1, 0.77f, 1};
constexpr auto kLower = engine::TextAnchor::LowerCenter;
constexpr auto kMiddle = engine::TextAnchor::MiddleCenter;
constexpr const char* kCounter = "<b>100500</b>";
/// The total score and the rank title are the card's main figures: they grow up to the size of
/// the name above them.
constexpr int kFigureMax = 40;

// The filling addresses the children by position: keep this order.
// clang-format off
const std::array<ChildLayout, 17> kChildren{{
    {"userico", Kind::Image, "Sprites/achievpic", 5, "", kWhite, 0, 0, kLower, {0.05f, 0.83f}, {0.25f, 0.98f}, Side::Both},
    {"username", Kind::Text, "", 0, "NAME", kGreen, 0, 0, kLower, {0.25f, 0.85f}, {0.88f, 0.94f}, Side::Both},
    {"winico", Kind::Image, "Sprites/achievpic", 1, "", kWhite, 0, 0, kLower, {0.05f, 0.675f}, {0.25f, 0.825f}, Side::Stats},
    {"sumscore", Kind::Text, "", 0, "10.500.200", kWhite, 5, kFigureMax, kMiddle, {0.25f, 0.68f}, {0.88f, 0.83f}, Side::Stats},
    {"wordico", Kind::Image, "Sprites/GAMEL", 19, "", kWhite, 0, 0, kLower, {0.1f, 0.51f}, {0.3f, 0.66f}, Side::Stats},
    {"hintico", Kind::Image, "Sprites/GAMEL", 17, "", kWhite, 0, 0, kLower, {0.4f, 0.51f}, {0.6f, 0.66f}, Side::Stats},
    {"errorico", Kind::Image, "Sprites/ERRORS", 0, "", kWhite, 0, 0, kLower, {0.7f, 0.51f}, {0.9f, 0.66f}, Side::Stats},
    {"wordcounter", Kind::Text, "", 0, kCounter, kWhite, 5, 0, kLower, {0.05f, 0.45f}, {0.34f, 0.505f}, Side::Stats},
    {"hintcounter", Kind::Text, "", 0, kCounter, kWhite, 5, 0, kLower, {0.36f, 0.45f}, {0.65f, 0.505f}, Side::Stats},
    {"errorcounter", Kind::Text, "", 0, kCounter, kWhite, 5, 0, kLower, {0.65f, 0.45f}, {0.95f, 0.505f}, Side::Stats},
    {"average_caption", Kind::Text, "", 0, "<b>AVERAGES</b>", kCaption, 5, 0, kLower, {0.05f, 0.38f}, {0.95f, 0.44f}, Side::Stats},
    {"word_average", Kind::Text, "", 0, kCounter, kWhite, 5, 0, kLower, {0.05f, 0.315f}, {0.34f, 0.37f}, Side::Stats},
    {"hint_average", Kind::Text, "", 0, kCounter, kWhite, 5, 0, kLower, {0.36f, 0.315f}, {0.65f, 0.37f}, Side::Stats},
    {"error_average", Kind::Text, "", 0, kCounter, kWhite, 5, 0, kLower, {0.65f, 0.315f}, {0.95f, 0.37f}, Side::Stats},
    {"rank_caption", Kind::Text, "", 0, "<b>RANK SCALE</b>", kCaption, 5, 0, kLower, {0.05f, 0.76f}, {0.95f, 0.82f}, Side::Rank},
    {"rank_value", Kind::Text, "", 0, "HARDBOILED NEWBIE", kGreen, 5, kFigureMax, kMiddle, {0.05f, 0.3f}, {0.95f, 0.75f}, Side::Rank},
    {"wrist", Kind::Button, "Sprites/achievpic", 15, "", kWhite, 0, 0, kLower, {0.35f, 0.03f}, {0.65f, 0.3f}, Side::Both},
}};
// clang-format on

constexpr std::size_t kWrist = 16;

// Makes the rectangle coincide with its anchor box: with zero offset and zero extra size, `min`
// and `max` alone decide where it lies in its parent, and it follows when the parent is resized.
void fillRect(engine::RectTransform& r, glm::vec2 min, glm::vec2 max, glm::vec2 pivot) {
    r.anchorMin = min;
    r.anchorMax = max;
    r.pivot = pivot;
    r.anchoredPosition = glm::vec2(0.0f);
    r.sizeDelta = glm::vec2(0.0f);
}

// Creates one child from its table row. Called in table order, it gives each child the same
// position under the card as in kChildren, which the index-based lookups depend on.
void addChild(engine::App& app, engine::Transform& card, const ChildLayout& s) {
    engine::GameObject& o = app.world().create(s.name, &card);
    auto& rect = o.addComponent<engine::RectTransform>();
    if (s.kind == Kind::Text) {
        fillRect(rect, s.anchorMin, s.anchorMax, {0.0f, 1.0f});
        auto& t = o.addComponent<engine::Text>();
        t.text = s.text;
        t.fontName = "FONTS/FiraSans-Regular";
        t.color = s.color;
        t.bestFit = true;
        if (s.minSize > 0) {
            t.minSize = s.minSize;
        }
        if (s.maxSize > 0) {
            t.maxSize = s.maxSize;
        }
        t.alignment = s.alignment;
    } else {
        fillRect(rect, s.anchorMin, s.anchorMax, {0.5f, 0.5f});
        auto& image = o.addComponent<engine::Image>();
        image.sprite = app.resources().sprite(s.sheet, s.sprite);
        image.preserveAspect = true;
        if (s.kind == Kind::Button) {
            o.addComponent<engine::Button>();
        }
    }
    // Hidden rather than left out, so the child keeps its position and fillCard can write its text
    // before the card is ever turned.
    if (s.side == Side::Rank) {
        o.setActive(false);
    }
}

// Null when the card has too few children or the child at `index` has no Text, so setChildText
// skips such a child instead of failing.
engine::Text* childText(engine::GameObject& card, std::size_t index) {
    if (index >= card.transform().childCount()) {
        return nullptr;
    }
    return card.transform().child(index).gameObject().getComponent<engine::Text>();
}

engine::Button* wristButton(engine::GameObject& card) {
    if (kWrist >= card.transform().childCount()) {
        return nullptr;
    }
    return card.transform().child(kWrist).gameObject().getComponent<engine::Button>();
}

void setChildText(engine::GameObject& card, std::size_t index, const std::string& text) {
    if (engine::Text* t = childText(card, index)) {
        t->text = text;
    }
}

/// The rows of a query's cursor through the store's bridge; nullopt (logged) when none came.
std::optional<lexidice::plugin::CursorHandle> runQuery(AState& a, engine::Log& log,
                                                       const std::string& sql,
                                                       const std::vector<std::string>& args) {
    // Both tests come before the query because the bridge and the open connection are needed to
    // send it.
    if (a.ac == nullptr || !a.isOpen()) {
        log.warning("Rank cards: the records database is not open");
        return std::nullopt;
    }
    const PluginAnswer answer = a.ac->waitBlocking(a.ac->rawquery(a.dbconn, sql, args));
    const auto* cursor = std::get_if<lexidice::plugin::CursorHandle>(&answer.handle);
    // An answer counts only if it did not fail, holds a cursor rather than another kind of handle,
    // and that cursor is not empty.
    if (answer.failed() || cursor == nullptr || !*cursor) {
        log.error("Rank cards: " + answer.error.value_or("no cursor") + " for: " + sql);
        // The caller gets no cursor on this path and so never reaches closeQuery; the answers
        // table is cleared here instead. After a success the caller must call closeQuery.
        a.ac->waiticks().clear();
        return std::nullopt;
    }
    return *cursor;
}

// Ends a query that runQuery answered: releases the cursor, then drops the stored answers so that
// the next query starts with an empty table.
void closeQuery(AState& a, const lexidice::plugin::CursorHandle& cursor) {
    a.ac->closecursor(cursor);
    a.ac->waiticks().clear();
}

} // namespace

// Divides the strip into equal slots, given as fractions of its full width. For 7 cards at 3 per
// width, groups is (7 + 2) / 3 = 3 and each slot is 1/9 wide; layCards makes the strip 3 parents
// wide, so a card covers a third of the parent. The last two ninths stay empty.
CardLayout cardLayout(int count, int perWidth) {
    CardLayout out;
    if (count <= 0 || perWidth <= 0) {
        return out;
    }
    out.groups = (count + perWidth - 1) / perWidth;
    const float width = 1.0f / static_cast<float>(perWidth * out.groups);
    float x0 = 0.0f;
    // The best player's card (cell_0) stands first, where the strip opens.
    for (int card = 0; card < count; ++card) {
        out.slots.push_back({"cell_" + std::to_string(card), card, x0, x0 + width});
        x0 += width;
    }
    return out;
}

// Builds the card that the others are copied from. It is also the first real card, already named
// "cell_0", so layCards only has to place it and must not destroy it.
engine::GameObject& buildCardTemplate(engine::App& app, engine::Transform& total) {
    engine::GameObject& card = app.world().create("cell_0", &total);
    fillRect(card.addComponent<engine::RectTransform>(), {0, 0}, {1, 1}, {0.1f, 1.0f});
    auto& image = card.addComponent<engine::Image>();
    image.color = {0.5784f, 0.0f, 0.0f, 1.0f};
    image.sprite = app.resources().sprite("Sprites/content");
    for (const ChildLayout& s : kChildren) {
        addChild(app, card.transform(), s);
    }
    return card;
}

// Places `first` in slot 0 and makes a copy for each further slot. `first` must already have all
// its children, because the copies get theirs from it.
void layCards(engine::App& app, engine::Transform& total, engine::GameObject& first, int count,
              const std::function<void(int)>& turn) {
    // Under a larger text size the cards take more of the strip, so their figures and turn-over
    // button grow with the text.
    engine::RectTransform* strip = total.gameObject().getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = strip != nullptr ? strip->canvas() : nullptr;
    const bool compact = canvas != nullptr && engine::compactCanvas(*canvas);
    const CardLayout layout = cardLayout(count, compact ? 2 : 3);
    if (layout.slots.empty()) {
        return;
    }
    // The strip's right anchor may pass 1: with 3 groups it becomes three times as wide as its
    // parent, starting at the parent's left edge.
    if (strip != nullptr) {
        fillRect(*strip, {0, 0}, {static_cast<float>(layout.groups), 1.0f}, {0, 0});
    }
    engine::GameObject* last = &first;
    for (const CardSlot& slot : layout.slots) {
        engine::GameObject* card = &first;
        // Slot 0 is the template itself; later slots are copied from the card before them and
        // renamed, since showBack and fillRankCards look cards up by "cell_" and their number.
        if (slot.card != 0) {
            card = &app.world().instantiate(*last, &total);
            card->setName(slot.name);
            last = card;
        }
        engine::Button* wrist = wristButton(*card);
        // Without its button a card cannot be turned, and later cards would be copies of this one,
        // so the layout stops here.
        if (wrist == nullptr) {
            app.log().errorf("Rank cards: card '{}' has no button on its child '{}'", card->name(),
                             kChildren[kWrist].name);
            return;
        }
        // A copy carries the listener of the card it was made from; each card turns only itself.
        wrist->onClick.removeAllListeners();
        // The card number is captured by value, because `slot` is gone by the time the button is
        // pressed.
        wrist->onClick.addListener([turn, index = slot.card] { turn(index); });
        if (auto* rect = card->getComponent<engine::RectTransform>()) {
            // The card keeps the pivot set in buildCardTemplate; the slot gives only its
            // horizontal span, with a twentieth of the strip's height left free above and below.
            fillRect(*rect, {slot.x0, 0.05f}, {slot.x1, 0.95f}, rect->pivot);
        }
    }
}

void buildCards(engine::App& app, engine::Transform& total, int count,
                const std::function<void(int)>& turn) {
    // Tested before the template is built, because the template is itself a card and would
    // otherwise remain on the strip with no player.
    if (count <= 0) {
        return;
    }
    layCards(app, total, buildCardTemplate(app, total), count, turn);
}

// Flips each one-sided child by its own state. As Stats and Rank start out opposite, one call
// swaps the faces and a second call restores them.
void turnCard(engine::GameObject& card) {
    for (std::size_t i = 0; i < kChildren.size() && i < card.transform().childCount(); ++i) {
        if (kChildren[i].side != Side::Both) {
            engine::GameObject& child = card.transform().child(i).gameObject();
            child.setActive(!child.activeSelf());
        }
    }
}

// The indexes are positions in kChildren: 3 is the total score, 7 to 9 the totals, 11 to 13 the
// averages and 15 the rank title on the back. Changing the table's order means changing them too.
void fillCard(engine::GameObject& card, const std::string& name, const MA_record& r) {
    setChildText(card, 1, name);
    setChildText(card, 3, groupedNumber(r.sc));
    setChildText(card, 7, groupedNumber(r.wc));
    setChildText(card, 8, groupedNumber(r.coh));
    setChildText(card, 9, groupedNumber(r.coe));
    setChildText(card, 11, groupedNumber(r.awc));
    setChildText(card, 12, groupedNumber(r.acoh));
    setChildText(card, 13, groupedNumber(r.acoe));
    setChildText(card, 15, rankTitle(r.asz, r.acoe, r.alc, r.count));
}

// Names of players with single-player records, highest summed score first. The position in this
// list becomes the card number, so the first name lands on "cell_0". Empty when the query fails.
std::vector<std::string> rankedPlayers(AState& a, engine::Log& log) {
    std::vector<std::string> names;
    const auto cursor = runQuery(
        a, log, "select nm from matches where pcn=1 group by nm order by sum(sc) desc", {});
    if (!cursor) {
        return names;
    }
    try {
        for (; !(*cursor)->isAfterLast(); (*cursor)->moveToNext()) {
            names.push_back((*cursor)->getString(0));
        }
    } catch (const std::exception& e) {
        // Names read before the error are kept, and control still reaches closeQuery below.
        log.error(std::string("Rank cards: players: ") + e.what());
    }
    closeQuery(a, *cursor);
    return names;
}

// Totals and averages over one player's single-player records. The name is bound, not joined into
// the text, so a quote in it cannot break the statement. With no "group by", the query gives a
// single row.
MA_record playerAggregate(AState& a, engine::Log& log, const std::string& name) {
    MA_record r;
    const auto cursor =
        runQuery(a, log,
                 "select sum(sc), sum(wc), sum(coh), sum(coe), avg(wc), avg(coh), avg(coe), "
                 "avg(sz), count(), avg(wc), avg(lc), count(cs) from matches where nm=? and pcn=1",
                 {name});
    if (!cursor) {
        return r;
    }
    try {
        const auto& c = *cursor;
        // Column 9 repeats avg(wc), already read as column 4, so the reading goes from 8 to 10.
        // The record is assigned only after all the reads succeed; an exception leaves `r` as it
        // was constructed, never half filled.
        r = MA_record{c->getInt(0),   c->getInt(1),    c->getInt(2),   c->getInt(3),
                      c->getFloat(4), c->getFloat(5),  c->getFloat(6), c->getFloat(7),
                      c->getInt(8),   c->getFloat(10), c->getInt(11)};
    } catch (const std::exception& e) {
        log.error(std::string("Rank cards: ") + name + ": " + e.what());
    }
    closeQuery(a, *cursor);
    return r;
}

} // namespace lexidice
