// Definitions in the found-word list: a chosen line shows the word's short definition under it.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/cmgr.h"
#include "wordnet/definitions.h"

#include <cmath>

namespace lexidice {

namespace {

constexpr const char* kNoDefinition = "no definition";

} // namespace

std::string Cmgr::definitionOf(const std::string& word) const {
    auto* definitions = app().provided<wordnet::Definitions>();
    const std::optional<std::string> d =
        definitions != nullptr ? definitions->define(word) : std::nullopt;
    return d.value_or(kNoDefinition);
}

void Cmgr::chooseFoundWord(int n) {
    run.chosenFound = n == run.chosenFound ? -1 : n;
    showFoundList(false);
}

void Cmgr::chooseFoundLine() {
    if (const auto index = lineUnderPointer("wcontent", run.foundLines.size())) {
        chooseFoundWord(run.foundLines[*index]);
    }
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
    // Lines run down from the top edge, kFoundListLineHeight font sizes each.
    const float line = kFoundListLineHeight * static_cast<float>(shown->fontSize);
    const float fromTop = rt->rect().max().y - at->y;
    const auto index = static_cast<long>(std::floor(fromTop / line));
    if (index < 0 || index >= static_cast<long>(count)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

} // namespace lexidice
