/*
 * Runs the click listeners only while interactable, and reads the shared selectable fields and the
 * onClick bindings from JSON.
 */
#include "button.h"

#include "engine/load_context.h"
#include "ui_fields.h"

namespace engine {

bool Button::press() {
    if (!isInteractable()) {
        return false;
    }
    onClick.invoke();
    return true;
}

void Button::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    loadSelectable(f);
    if (const nlohmann::json* b = f.get("onClick")) {
        context.bind(onClick, *b);
    }
    f.finish();
}

} // namespace engine
