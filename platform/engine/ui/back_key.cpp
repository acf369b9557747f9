/*
 * Turns the back action into a click on the named control, looked up afresh each time because it
 * may come and go with its panel.
 */
#include "back_key.h"

#include "engine/app.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"

namespace engine {

void BackKey::update() {
    App& a = app();
    if (!a.input().hasAction(Action::Back) || a.ui().keysTakenThisFrame() || control.empty()) {
        return;
    }
    GameObject* target = a.world().find(control);
    if (target == nullptr) {
        return; // hidden with its panel: nothing to go back with now
    }
    // A non-empty result is the reason the click failed; it is logged and nothing is retried.
    if (const std::string why = a.ui().click(*target); !why.empty()) {
        a.log().warningf("back key: {}", why);
    }
}

void BackKey::load(const nlohmann::json& fields, LoadContext& /*context*/) {
    UiFields f(fields);
    f.read("control", control);
    f.finish();
}

} // namespace engine
