// Marks that tell the selection and the found words apart without their colours: each traced
// die shows its place in the trace in its upper left corner, each lit found die a check in its
// lower right one, drawn in the colour of the word's finder in a multiplayer match. They are
// children of the field, so they scroll and zoom with it and hide
// with it while the match is paused; they follow the selection and the found words every frame.
#include "cube/mcr.h"
#include "engine/app.h"
#include "engine/scene/material.h"
#include "engine/scene/material_library.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/screens.h"
#include "engine/transform.h"
#include "match/cmgr.h"

#include <string>

namespace lexidice {

namespace {

/// In front of the face, behind the focus ring; in the field's units.
constexpr float kCueLift = 1.27f;
/// From a die's centre to the centre of its corner mark, clear of the letter's middle.
constexpr float kCueCorner = 0.74f;
/// The highest number there is a material for: the longest line of the biggest field.
constexpr int kMaxTraceNumber = 12;

/// The mark's light parts (its rim and figure) take `colour`; white leaves it as drawn.
void tintCue(engine::GameObject& cue, const glm::vec4& colour) {
    auto* renderer = cue.getComponent<engine::MeshRenderer>();
    auto shared = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    // The first change gives this mark its own copy of the material.
    if (shared && shared->color() != colour) {
        if (auto own = renderer->material()) {
            own->setColor(colour);
        }
    }
}

} // namespace

std::vector<Cell> Mcr::tracedCells() const {
    // One die is selected while curlet is still 0; from the second on, curlet counts them.
    const size_t n = curlet >= 2 ? static_cast<size_t>(curlet) : (pos_x.size() == 1 ? 1 : 0);
    std::vector<Cell> cells;
    for (size_t i = 0; i < n && i < pos_x.size() && i < pos_y.size(); ++i) {
        cells.push_back({pos_x[i], pos_y[i]});
    }
    return cells;
}

void Mcr::showCues() {
    if (cmgr == nullptr || cmgr->tfld == nullptr) {
        return;
    }
    placeCues(traceCues_, tracedCells(), {-kCueCorner, kCueCorner}, true);
    placeCues(foundCues_, foundCells_, {kCueCorner, -kCueCorner}, false, &foundCellColours_);
}

void Mcr::placeCues(std::vector<CueSlot>& slots, const std::vector<Cell>& cells, glm::vec2 corner,
                    bool numbered, const std::vector<glm::vec4>* colours) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (numbered && i >= static_cast<size_t>(kMaxTraceNumber)) {
            break;
        }
        if (i == slots.size()) {
            slots.push_back(
                {makeCue(numbered ? "trace_" + std::to_string(i + 1) : "found_mark"), {-1, -1}});
        }
        CueSlot& slot = slots[i];
        auto cue = slot.cue.lock();
        engine::GameObject* d = die(cells[i]);
        if (!cue || cue->destroyed() || d == nullptr) {
            continue;
        }
        if (slot.cell != cells[i] || !cue->activeSelf()) {
            const glm::vec3 at = cmgr->tfld->inverseTransformPoint(d->transform().position());
            cue->transform().setLocalPosition(at + glm::vec3(corner, -kCueLift));
            cue->setActive(true);
            slot.cell = cells[i];
        }
        if (colours != nullptr && i < colours->size()) {
            tintCue(*cue, (*colours)[i]);
        }
    }
    for (size_t i = cells.size(); i < slots.size(); ++i) {
        auto cue = slots[i].cue.lock();
        if (cue && !cue->destroyed() && cue->activeSelf()) {
            cue->setActive(false);
        }
    }
}

engine::WeakObject Mcr::makeCue(const std::string& material) {
    engine::GameObject* cue = app().screens().instantiate("Prefabs/die_cue", cmgr->tfld);
    if (cue == nullptr) {
        if (!cueMissingLogged_) {
            cueMissingLogged_ = true;
            app().log().warning("Mcr: no prefab \"Prefabs/die_cue\"; the dice show no marks");
        }
        return {};
    }
    cue->setName(material == "found_mark" ? "found_cue" : material + "_cue");
    if (auto* renderer = cue->getComponent<engine::MeshRenderer>()) {
        renderer->setSharedMaterial(app().materials().get("Materials/" + material));
    }
    return cue->weak();
}

} // namespace lexidice
