// The word list after a match: opened from the end banner, it lists every laid word (found and
// missed) and the extra words, shows a chosen word's definition and lights missed words on the
// field. While it is open the banner's countdown to the menu waits; its own control leaves.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/light.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "match/cmgr.h"
#include "match/word_list.h"

#include <algorithm>
#include <cmath>

namespace lexidice {

namespace {

/// The missed words' light, the colour of their lines in the list.
const glm::vec4 kMissedLight{1.0f, 0.69f, 0.44f, 1.0f};
constexpr float kMissedIntensity = 5.0f;
/// The indent of a definition line, in characters.
constexpr float kDefinitionIndent = 3.0f;

} // namespace

void Cmgr::openWordList() {
    if (!run.ended || run.wordListLeft) {
        return;
    }
    noteFoundOrder();
    run.wordListOpen = true;
    if (svpanel != nullptr) {
        svpanel->setActive(false);
    }
    setActive("wl_panel", true);
    setText("wl_light_btn_text", run.missedLit ? "Lights out" : "Light missed");
    showWordList(true);
}

void Cmgr::chooseListedWord(int place) {
    if (place < 0 || place >= static_cast<int>(gs.lst.size())) {
        return;
    }
    run.chosenListed = place == run.chosenListed ? -1 : place;
    const Path& p = gs.lst[static_cast<std::size_t>(place)];
    if (run.chosenListed >= 0 && !p.isSeen) {
        run.missedLit = false;
        lightPaths({place});
        setText("wl_light_btn_text", "Light missed");
    }
    showWordList(false);
}

void Cmgr::chooseWordListLine() {
    if (const auto index = lineUnderPointer("wl_content", run.listedLines.size())) {
        chooseListedWord(run.listedLines[*index]);
    }
}

void Cmgr::lightMissedWords() {
    run.missedLit = !run.missedLit;
    std::vector<int> missed;
    for (int i = 0; run.missedLit && i < static_cast<int>(gs.lst.size()); ++i) {
        if (!gs.lst[static_cast<std::size_t>(i)].isSeen) {
            missed.push_back(i);
        }
    }
    lightPaths(missed);
    setText("wl_light_btn_text", run.missedLit ? "Lights out" : "Light missed");
}

void Cmgr::leaveWordList() {
    if (run.wordListOpen) {
        run.wordListLeft = true;
    }
}

void Cmgr::lightPaths(const std::vector<int>& places) {
    for (int r = 0; r < gs.sz; ++r) {
        for (int c = 0; c < gs.sz; ++c) {
            engine::Light* light = dieLightAt(r, c);
            if (light != nullptr && light->color == kMissedLight) {
                light->intensity = 0.0f;
            }
        }
    }
    // A die of a found word that a missed one took over gets its found light back.
    mcr->LightItUp();
    for (int place : places) {
        const Path& p = gs.lst[static_cast<std::size_t>(place)];
        for (std::size_t i = 0; i < p.x.size() && i < p.y.size(); ++i) {
            if (engine::Light* light = dieLightAt(p.y[i], p.x[i])) {
                light->color = kMissedLight;
                light->intensity = kMissedIntensity;
            }
        }
    }
}

void Cmgr::showWordList(bool toTop) {
    engine::GameObject* o = object("wl_content");
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    engine::Text* shown = o != nullptr ? o->getComponent<engine::Text>() : nullptr;
    const float fontSize = static_cast<float>(shown != nullptr ? shown->fontSize : 20);
    const float width = rt != nullptr ? rt->rect().size.x : 300.0f;
    const std::size_t lineChars = lineCharsFor(width, fontSize, kDefinitionIndent);
    WordListText list = wordListOf(
        gs.lst, run.foundOrder, run.chosenListed,
        [this](const std::string& w) { return definitionOf(w); }, lineChars,
        isMultiplayer ? std::string() : gs.me.value_or(""));
    run.listedLines = std::move(list.lines);
    setText("wl_content", list.text);
    if (rt == nullptr) {
        return;
    }
    rt->sizeDelta = {0.0f,
                     pitchListLines(shown, fontSize) * static_cast<float>(run.listedLines.size())};
    if (toTop) {
        rt->anchoredPosition = {0.0f, 0.0f};
    }
    rt->applyLayout();
    if (engine::GameObject* frame = object("wl_frame"); frame != nullptr && toTop) {
        if (auto* scroll = frame->getComponent<engine::ScrollRect>()) {
            scroll->setNormalizedPosition({0.0f, 1.0f});
        }
    }
}

} // namespace lexidice
