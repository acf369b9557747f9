/*
 * Holds an on/off value and switches a mark's graphic to match. A click passes through press,
 * which checks that the control can react, then setIsOn, which drops calls that change nothing,
 * and last setIsOnWithoutNotify, which stores and shows the value before the event fires.
 */
#include "toggle.h"

#include "engine/game_object.h"
#include "engine/load_context.h"
#include "graphic.h"
#include "ui_fields.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(nlohmann::json::array({isOn_}));
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showMark();
}

bool Toggle::press() {
    if (!isInteractable()) {
        return false;
    }
    setIsOn(!isOn_);
    return true;
}

void Toggle::onEnable() {
    applyState();
    // Needed because load sets the value without touching the mark.
    showMark();
}

void Toggle::showMark() {
    if (graphicPath.empty() || !attached()) {
        return;
    }
    if (const Transform* t = transform().find(graphicPath)) {
        if (Graphic* g = t->gameObject().getComponent<Graphic>()) {
            // Only the graphic component is switched, not its object, so other components there
            // are left alone.
            g->graphicComponent().setEnabled(isOn_);
        }
    }
}

void Toggle::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    loadSelectable(f);
    f.read("isOn", isOn_);
    f.read("graphic", graphicPath);
    if (const nlohmann::json* b = f.get("onValueChanged")) {
        context.bind(onValueChanged, *b);
    }
    f.finish();
}

} // namespace engine
