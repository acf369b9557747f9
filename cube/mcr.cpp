/*
 * Prepares the cube view, runs its fixed step and finds dice by their cell. load() takes the
 * colours and light range from the scene data, and start() may then replace three of those
 * colours, so it has to run after load(). start() also looks up the match controller, through
 * which state() and die() reach the match and the field. Both cope with a missing controller,
 * which is logged but does not stop the view.
 */
#include "cube/mcr.h"

#include "engine/app.h"
#include "engine/scene/camera.h"
#include "engine/scene/field_reader.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/match_network.h"
#include "persistent/colour_palette.h"

#include <nlohmann/json.hpp>

namespace lexidice {

Mcr::Mcr() {
    expose("wDeselect", &Mcr::wDeselect);
    expose("LightItUp", &Mcr::LightItUp);
}

void Mcr::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    for (const auto& [key, value] : fields.items()) {
        // An unknown key throws, since a misspelled one would otherwise leave its default in place
        // unnoticed. Keys that begin with "//" are let through as notes. The check covers the
        // whole object before any field is read, so a rejected load changes nothing.
        if (!key.starts_with("//") && key != "selection_color" && key != "next_cubes" &&
            key != "found_color" && key != "border_color" && key != "light_range_adj") {
            throw std::runtime_error("unknown field '" + key + "'");
        }
    }
    engine::fields::readColor(fields, "selection_color", selection_color);
    engine::fields::readColor(fields, "next_cubes", next_cubes);
    engine::fields::readColor(fields, "found_color", found_color);
    engine::fields::readColor(fields, "border_color", border_color);
    engine::fields::read(fields, "light_range_adj", light_range_adj);
}

void Mcr::start() {
    curlet = 0;
    // The colour-blind palette wins over the loaded colours; border_color has no counterpart here
    // and keeps its loaded value.
    if (colourBlindPalette(app().prefs())) {
        const TraceColours& c = colourBlindTraceColours();
        selection_color = c.selection;
        next_cubes = c.next;
        found_color = c.found;
    }
    engine::World& world = app().world();
    auto& log = app().log();
    if (engine::GameObject* button = world.find("enter_btn")) {
        enter_btn = &button->transform();
    } else {
        log.warning("Mcr: no object \"enter_btn\"");
    }
    if (engine::GameObject* controller = world.find("Cmgr")) {
        cmgr = controller->getComponent<Cmgr>();
    }
    // A playerColor set before start() is kept, and the default lookup is installed only when
    // there is a controller to ask.
    if (cmgr == nullptr) {
        log.warning("Mcr: no match controller on \"Cmgr\"");
    } else if (!playerColor) {
        // A found word takes its finder's colour while the finder's match player is here.
        playerColor = [this](const std::string& user) -> std::optional<glm::vec4> {
            // The network is fetched on each call, not captured, so one that appears or goes away
            // after start() is noticed.
            MatchNetwork* net = cmgr == nullptr ? nullptr : cmgr->network();
            if (net == nullptr) {
                return std::nullopt;
            }
            for (const MatchPlayerFigures& p : net->players()) {
                if (p.name == user) {
                    return p.colour;
                }
            }
            return std::nullopt;
        };
    }
    cam = gameObject().getComponent<engine::Camera>();
    if (engine::GameObject* map = world.find("small_map_camera")) {
        mcam = map->getComponent<engine::Camera>();
    }
    // Any lock set earlier through setRot or setMove is dropped here.
    isRot = false;
    isMove = false;
    focus = {};
    focusShown = false;
    updateMapZones();
}

void Mcr::fixedUpdate() {
    // The press comes first so that a tap's selection is seen by the running light below.
    if (!detectPress()) {
        // The small map scrolls only in a step where detectPress() answers false; the running
        // light advances either way.
        scrollSmallMap();
    }
    stepRunningLight();
}

GameState* Mcr::state() const {
    // This points into the controller itself, so it must not be kept beyond the controller's life.
    return cmgr != nullptr ? &cmgr->gs : nullptr;
}

engine::GameObject* Mcr::die(Cell cell) const {
    const std::string name = dieName(cell);
    // The dice are children of the field; looking there first keeps the lookup short.
    if (cmgr != nullptr && cmgr->tfld != nullptr) {
        if (engine::Transform* t = cmgr->tfld->find(name)) {
            // A destroyed die found under the field answers null at once, without the wider search
            // below.
            return t->gameObject().destroyed() ? nullptr : &t->gameObject();
        }
    }
    // Reached when there is no controller or field, or when the field has no child of that name.
    return app().world().find(name);
}

} // namespace lexidice
