// The traced selection: taps along a line of the field's torus, the lights of selected and
// found dice, the running light along the rest of the line and the confirm button's pulse.
#include "cube/die_parts.h"
#include "cube/mcr.h"
#include "engine/app.h"
#include "engine/scene/light.h"
#include "match/cmgr.h"
#include "persistent/colour_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lexidice {

namespace {

constexpr float kLit = 5.0f;
constexpr float kPulseDepth = 0.45f;
/// Speed of the running light's growing range, range units per second.
constexpr float kRunningLightSpeed = 11.0f;

/// A triangle wave rising from 0 to `length` and back with slope 1.
float pingPong(float t, float length) {
    const float m = std::fmod(std::abs(t), 2.0f * length);
    return m <= length ? m : 2.0f * length - m;
}

} // namespace

void Mcr::tapDie(engine::GameObject& d) {
    const std::optional<Cell> cell = parseDieName(d.name());
    GameState* gs = state();
    engine::Light* light = dieLight(d);
    if (!cell || gs == nullptr || gs->sz <= 0 || light == nullptr) {
        return;
    }
    light->color = selection_color;
    if (pos_x.empty()) {
        startLine(d, *cell);
    } else if (pos_x.size() == 1) {
        secondTap(d, *cell);
    } else {
        nextTap(d, *cell);
    }
}

void Mcr::startLine(engine::GameObject& d, Cell cell) {
    appendCell(cell);
    cmgr->startTrace(frontLetter(d));
    engine::Light* light = dieLight(d);
    if (light->intensity != kLit) {
        light->range = light_range_adj;
        light->intensity = kLit;
    }
}

void Mcr::secondTap(engine::GameObject& d, Cell cell) {
    engine::Light* light = dieLight(d);
    light->range = light_range_adj;
    const Cell first{pos_x[0], pos_y[0]};
    appendCell(cell);
    const int sz = state()->sz;
    const std::optional<glm::ivec2> step = lineStep(first, cell, sz);
    if (!step) {
        wDeselect();
        return;
    }
    light->intensity = kLit;
    const bool diagonal = std::abs(step->x) == std::abs(step->y);
    // A second tap on the first die (step 0, 0) adds nothing to a line; it starts over.
    if ((state()->dir != kDirDiagonal && diagonal) || *step == glm::ivec2(0)) {
        wDeselect();
        return;
    }
    curlet = 2;
    cmgr->extendTrace(frontLetter(d));
    extendLine(first, *step, sz);
}

void Mcr::extendLine(Cell first, glm::ivec2 step, int sz) {
    for (int i = 2; i < sz; ++i) {
        const Cell c{wrapIndex(first.x + step.x * i, sz), wrapIndex(first.y + step.y * i, sz)};
        appendCell(c);
        engine::GameObject* d = die(c);
        engine::Light* light = d != nullptr ? dieLight(*d) : nullptr;
        // A die lit for a found word keeps its light.
        if (light != nullptr && light->intensity == 0.0f) {
            light->color = next_cubes;
            light->intensity = kLit;
        }
    }
}

void Mcr::nextTap(engine::GameObject& d, Cell cell) {
    if (static_cast<size_t>(curlet) >= pos_x.size()) {
        wDeselect();
        return;
    }
    const auto at = static_cast<size_t>(curlet);
    if (pos_x[at] != cell.x || pos_y[at] != cell.y) {
        wDeselect();
        return;
    }
    engine::Light* light = dieLight(d);
    light->range = light_range_adj;
    light->color = selection_color;
    light->intensity = kLit;
    cmgr->extendTrace(frontLetter(d));
    ++curlet;
}

void Mcr::appendCell(Cell cell) {
    pos_x.push_back(static_cast<std::int16_t>(cell.x));
    pos_y.push_back(static_cast<std::int16_t>(cell.y));
}

void Mcr::stepRunningLight() {
    if (cmgr == nullptr) {
        return;
    }
    const auto t = static_cast<float>(app().clock().realtimeSinceStartup());
    if (curlet >= 2) {
        if (static_cast<size_t>(curlet_anim) >= pos_x.size() || curlet_anim < curlet) {
            curlet_anim = curlet;
        } else {
            const auto at = static_cast<size_t>(curlet_anim);
            engine::GameObject* d = die({pos_x[at], pos_y[at]});
            engine::Light* light = d != nullptr ? dieLight(*d) : nullptr;
            // A die lit for a found word is not pulsed; the light waits there.
            if (light != nullptr && light->color != found_color) {
                light->range = std::fmod(t * kRunningLightSpeed, light_range_adj + 0.1f);
                if (light->range > light_range_adj) {
                    ++curlet_anim;
                    light->range = 0.0f;
                }
            }
        }
    } else if (enter_btn != nullptr) {
        enter_btn->setLocalScale(glm::vec3(1.0f));
    }
    if (curlet >= 3) {
        const float p = pingPong(t, kPulseDepth);
        if (enter_btn != nullptr) {
            enter_btn->setLocalScale({1.0f - p, 1.0f - p, 0.0f});
        }
    }
}

void Mcr::wDeselect() {
    GameState* gs = state();
    if (gs == nullptr) {
        return;
    }
    for (int r = 0; r < gs->sz; ++r) {
        for (int c = 0; c < gs->sz; ++c) {
            if (engine::GameObject* d = die({c, r})) {
                if (engine::Light* light = dieLight(*d)) {
                    light->intensity = 0.0f;
                }
                setBodyColor(*d, border_color);
            }
        }
    }
    pos_x.clear();
    pos_y.clear();
    curlet = 0;
    LightItUp();
    cmgr->clearTrace();
}

void Mcr::LightItUp() {
    GameState* gs = state();
    foundCells_.clear();
    foundCellColours_.clear();
    if (gs == nullptr) {
        return;
    }
    for (int r = 0; r < gs->sz; ++r) {
        for (int c = 0; c < gs->sz; ++c) {
            engine::GameObject* d = die({c, r});
            engine::Light* light = d != nullptr ? dieLight(*d) : nullptr;
            if (light != nullptr && light->color == found_color) {
                light->intensity = 0.0f;
            }
        }
    }
    for (const Path& path : gs->lst) {
        if (path.isSeen) {
            lightFoundWord(path);
        }
    }
}

void Mcr::lightFoundWord(const Path& path) {
    const std::string& word = path.word.value_or(std::string());
    // A path from another device may be malformed; one that cannot be read is not visible.
    if (word.empty() || path.x.size() < word.size() || path.y.size() < word.size()) {
        return;
    }
    std::vector<engine::GameObject*> dice;
    for (size_t i = 0; i < word.size(); ++i) {
        engine::GameObject* d = die({path.x[i], path.y[i]});
        if (d == nullptr || frontLetter(*d) != word[i]) {
            return;
        }
        dice.push_back(d);
    }
    std::optional<glm::vec4> finder;
    if (cmgr->isMultiplayer) {
        finder = finderColor(path.user.value_or(std::string()));
    }
    for (size_t i = 0; i < dice.size(); ++i) {
        engine::GameObject* d = dice[i];
        const Cell cell{path.x[i], path.y[i]};
        if (std::find(foundCells_.begin(), foundCells_.end(), cell) == foundCells_.end()) {
            // The first word lit on a die gives its mark the colour, as it does the body.
            foundCells_.push_back(cell);
            foundCellColours_.push_back(finder.value_or(glm::vec4(1.0f)));
        }
        if (engine::Light* light = dieLight(*d)) {
            light->range = light_range_adj;
            light->color = found_color;
            light->intensity = kLit;
        }
        if (finder && bodyColor(*d) == border_color) {
            setBodyColor(*d, *finder);
        }
    }
}

std::optional<glm::vec4> Mcr::finderColor(const std::string& user) const {
    const bool colourBlind = colourBlindPalette(app().prefs());
    if (playerColor) {
        if (auto color = playerColor(user)) {
            return shownPlayerColour(*color, colourBlind);
        }
    }
    // The player may have left: the standings keep the colour of everyone who did.
    std::optional<glm::vec4> color;
    for (const Cmgr::UList& row : cmgr->uFin) {
        if (row.playerName == user) {
            color = shownPlayerColour(row.playerColor, colourBlind);
        }
    }
    return color;
}

} // namespace lexidice
