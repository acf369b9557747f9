// The match's found-word list: one line per found word, the chosen one lit, and under it, while
// open, the word's short definition. A click chooses a line; by keyboard and controller the list
// is one focus stop whose arrows move the chosen line and whose tap or confirm opens and closes
// the definition.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/line_choice.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "match/cmgr.h"
#include "match/word_list.h"
#include "wordnet/definitions.h"

#include <algorithm>
#include <cmath>

namespace lexidice {

namespace {

constexpr const char* kNoDefinition = "no definition";
/// Room the renderer may take beyond the measure before it wraps a line of its own, in
/// characters: the line count the list is sized by must not fall short of the shown one.
constexpr float kDefinitionSpare = 2.0f;

} // namespace

std::string Cmgr::definitionOf(const std::string& word) const {
    auto* definitions = app().provided<wordnet::Definitions>();
    const std::optional<std::string> d =
        definitions != nullptr ? definitions->define(word) : std::nullopt;
    return d.value_or(kNoDefinition);
}

void Cmgr::chooseFoundWord(int n) {
    const std::vector<int> words = foundPaths();
    const int path =
        n >= 0 && n < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(n)] : -1;
    // A click on the open line closes it; on any other line it opens that one.
    if (path < 0 || (path == run.chosenFoundPath && run.foundDefinitionOpen)) {
        run.chosenFoundPath = -1;
        run.foundDefinitionOpen = false;
    } else {
        run.chosenFoundPath = path;
        run.foundDefinitionOpen = true;
    }
    showFoundList(false);
}

void Cmgr::chooseFoundLine() {
    if (const auto index = lineUnderPointer("wcontent", run.foundLines.size())) {
        const int path = run.foundLines[*index];
        const std::vector<int> words = foundPaths();
        chooseFoundWord(
            static_cast<int>(std::find(words.begin(), words.end(), path) - words.begin()));
    }
}

std::vector<int> Cmgr::foundPaths() const {
    // A word's lines follow one another: its definition's lines come straight after it.
    std::vector<int> out;
    for (const int path : run.foundLines) {
        if (out.empty() || out.back() != path) {
            out.push_back(path);
        }
    }
    return out;
}

int Cmgr::foundWordCount() const {
    return static_cast<int>(foundPaths().size());
}

int Cmgr::chosenFoundPlace() const {
    const std::vector<int> words = foundPaths();
    const auto at = std::find(words.begin(), words.end(), run.chosenFoundPath);
    return run.chosenFoundPath < 0 || at == words.end() ? -1 : static_cast<int>(at - words.begin());
}

void Cmgr::moveFoundChoice(int by) {
    const std::vector<int> words = foundPaths();
    const int n = static_cast<int>(words.size());
    if (n == 0) {
        return;
    }
    // The first step chooses the end it comes from: down the first word, up the newest.
    const int place = chosenFoundPlace();
    const int from = place >= 0 ? place : (by > 0 ? -1 : n);
    run.chosenFoundPath = words[static_cast<std::size_t>(std::clamp(from + by, 0, n - 1))];
    showFoundList(false);
}

void Cmgr::pressFoundChoice() {
    const std::vector<int> words = foundPaths();
    if (words.empty()) {
        return;
    }
    if (chosenFoundPlace() < 0) {
        run.chosenFoundPath = words.front();
        run.foundDefinitionOpen = true;
    } else {
        run.foundDefinitionOpen = !run.foundDefinitionOpen;
    }
    showFoundList(false);
}

int Cmgr::foundWordsPerPage() const {
    engine::GameObject* frame = object("wframe");
    auto* scroll = frame != nullptr ? frame->getComponent<engine::ScrollRect>() : nullptr;
    const engine::RectTransform* view = scroll != nullptr ? scroll->viewport() : nullptr;
    engine::GameObject* o = object("wcontent");
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    if (view == nullptr || rt == nullptr || run.foundLines.empty()) {
        return 1;
    }
    const float line = rt->screenRect().size.y / static_cast<float>(run.foundLines.size());
    if (line <= 0.0f) {
        return 1;
    }
    // The lines the view shows whole, less one that stays in sight from the page before.
    const auto shown = static_cast<int>(std::floor(view->screenRect().size.y / line + 1e-3f));
    return std::max(1, shown - 1);
}

std::optional<engine::UiRect> Cmgr::foundLinesRect(bool withDefinition) const {
    engine::GameObject* o = object("wcontent");
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    const auto first = std::find(run.foundLines.begin(), run.foundLines.end(), run.chosenFoundPath);
    if (rt == nullptr || run.chosenFoundPath < 0 || first == run.foundLines.end()) {
        return std::nullopt;
    }
    const engine::UiRect box = rt->screenRect();
    const float line = box.size.y / static_cast<float>(run.foundLines.size());
    const auto index = static_cast<float>(first - run.foundLines.begin());
    const auto count =
        withDefinition
            ? static_cast<float>(std::count(first, run.foundLines.end(), run.chosenFoundPath))
            : 1.0f;
    // Screen rectangles grow upward: the list's lines run down from its top edge.
    return engine::UiRect{{box.min.x, box.max().y - (index + count) * line},
                          {box.size.x, count * line}};
}

void Cmgr::setUpFoundListKeys() {
    engine::GameObject* frame = object("wframe");
    if (frame == nullptr || frame->getComponent<engine::ScrollRect>() == nullptr) {
        app().log().error("No found-word list \"wframe\" with a scroll view: no keys for it");
        return;
    }
    auto* lines = frame->getComponent<engine::LineChoice>();
    if (lines == nullptr) {
        lines = &frame->addComponent<engine::LineChoice>();
    }
    // The list may outlive this controller while the screen goes: every call finds it again.
    const std::weak_ptr<engine::GameObject> self = gameObject().weak();
    const auto with = [self](auto f) {
        return [self, f](auto... args) {
            const auto o = self.lock();
            Cmgr* c = o && !o->destroyed() ? o->getComponent<Cmgr>() : nullptr;
            return f(c, args...);
        };
    };
    lines->hasLines = with([](Cmgr* c) { return c != nullptr && c->foundWordCount() > 0; });
    lines->move = with([](Cmgr* c, int by) {
        if (c != nullptr) {
            c->moveFoundChoice(by);
        }
    });
    lines->perPage = with([](Cmgr* c) { return c != nullptr ? c->foundWordsPerPage() : 1; });
    lines->press = with([](Cmgr* c) {
        if (c != nullptr) {
            c->pressFoundChoice();
        }
    });
    // The outline goes round the chosen word and its open definition, inside their lines so
    // that it covers none of the neighbours' letters.
    lines->chosenRect = with([](Cmgr* c) {
        std::optional<engine::UiRect> r =
            c != nullptr ? c->foundLinesRect(true) : std::optional<engine::UiRect>();
        if (r && r->size.y > 2.0f * engine::KeyFocus::kOutlinePad) {
            r->min.y += engine::KeyFocus::kOutlinePad;
            r->size.y -= 2.0f * engine::KeyFocus::kOutlinePad;
        }
        return r;
    });
}

void Cmgr::showFoundList(bool toNewest) {
    engine::GameObject* o = object("wcontent");
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    const engine::Text* shown = o != nullptr ? o->getComponent<engine::Text>() : nullptr;
    const float fontSize = static_cast<float>(shown != nullptr ? shown->fontSize : 22);
    const float width = rt != nullptr ? rt->rect().size.x : 200.0f;
    // The definition is broken into lines here, at the list's own width, so that the list
    // knows how many lines it shows.
    const std::size_t lineChars = lineCharsFor(width, fontSize, kDefinitionSpare);
    std::string list;
    run.foundLines.clear();
    bool chosenListed = false;
    for (std::size_t i = 0; i < gs.lst.size(); ++i) {
        const Path& p = gs.lst[i];
        if (!p.isSeen) {
            continue;
        }
        const auto path = static_cast<int>(i);
        const std::string w = p.word.value_or("");
        const bool chosen = path == run.chosenFoundPath;
        chosenListed = chosenListed || chosen;
        list += chosen      ? "<color=#7FD8FF>" + w + "</color>\n"
                : p.isExtra ? "<color=yellow>" + w + "</color>\n"
                            : w + "\n";
        run.foundLines.push_back(path);
        if (chosen && run.foundDefinitionOpen) {
            for (const std::string& line : wrapLines(definitionOf(w), lineChars)) {
                list += "<color=#BFE6FF>" + line + "</color>\n";
                run.foundLines.push_back(path);
            }
        }
    }
    if (!chosenListed) {
        run.chosenFoundPath = -1; // its word is no longer listed
    }
    setText("wcontent", list);
    fitFoundList(run.foundLines.size(), toNewest);
    if (toNewest) {
        return;
    }
    // A line chosen, a definition opened or closed: the list stays where the player scrolled
    // it, as far as the chosen line and its definition are in view.
    auto* frame = object("wframe");
    auto* scroll = frame != nullptr ? frame->getComponent<engine::ScrollRect>() : nullptr;
    if (scroll != nullptr) {
        if (const auto chosen = foundLinesRect(true)) {
            showFoundLines(*scroll, *chosen);
        }
    }
}

void Cmgr::showFoundLines(engine::ScrollRect& scroll, engine::UiRect lines) {
    // A block taller than the view shows its top: the word, then as much of its definition.
    if (const engine::RectTransform* view = scroll.viewport()) {
        const float room = view->screenRect().size.y;
        if (lines.size.y > room) {
            lines.min.y += lines.size.y - room;
            lines.size.y = room;
        }
    }
    scroll.scrollToShow(lines);
}

std::optional<std::size_t> Cmgr::lineUnderPointer(const std::string& name,
                                                  std::size_t count) const {
    engine::GameObject* o = object(name);
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    const auto* shown = o != nullptr ? o->getComponent<engine::Text>() : nullptr;
    if (rt == nullptr || shown == nullptr || count == 0) {
        return std::nullopt;
    }
    const std::optional<glm::vec2> at = rt->screenToLocal(app().input().pointer());
    if (!at) {
        return std::nullopt;
    }
    // Lines run down from the top edge, one pitch each.
    const float line = shown->linePitch > 0.0f
                           ? shown->linePitch
                           : kFoundListLineHeight * static_cast<float>(shown->fontSize);
    const float fromTop = rt->rect().max().y - at->y;
    const auto index = static_cast<long>(std::floor(fromTop / line));
    if (index < 0 || index >= static_cast<long>(count)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

} // namespace lexidice
