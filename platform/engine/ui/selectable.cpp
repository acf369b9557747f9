/*
 * Derives a control's look from three flags (switched on, pressed, pointer inside) and writes the
 * matching colour to the tint of its target graphic. The setters change a flag and then run
 * applyState, which finds the graphic by path each time, so no pointer to it is kept. Loading only
 * fills in fields, so the colour shows once something calls applyState.
 */
#include "selectable.h"

#include "engine/game_object.h"
#include "graphic.h"
#include "ui_fields.h"

namespace engine {

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    // Ending the press here keeps the control from coming back as Pressed when it is switched on
    // again; the pointer-inside flag stays, so it may come back Highlighted.
    if (!on) {
        down_ = false;
    }
    applyState();
}

bool Selectable::isInteractable() const {
    const Component& c = selectableComponent();
    return interactable_ && c.attached() && c.isActiveAndEnabled();
}

// The order of the tests is the priority: a pressed control under the pointer reads Pressed, not
// Highlighted.
SelectionState Selectable::state() const {
    if (!interactable_) {
        return SelectionState::Disabled;
    }
    if (down_) {
        return SelectionState::Pressed;
    }
    return inside_ ? SelectionState::Highlighted : SelectionState::Normal;
}

Graphic* Selectable::targetGraphic() const {
    const Component& c = selectableComponent();
    if (!c.attached()) {
        return nullptr;
    }
    if (targetGraphicPath.empty()) {
        return c.gameObject().getComponent<Graphic>();
    }
    const Transform* t = c.transform().find(targetGraphicPath);
    return t == nullptr ? nullptr : t->gameObject().getComponent<Graphic>();
}

void Selectable::applyState() {
    Graphic* g = targetGraphic();
    if (g == nullptr) {
        return;
    }
    glm::vec4 tint = colors.normal;
    switch (state()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = colors.highlighted;
        break;
    case SelectionState::Pressed:
        tint = colors.pressed;
        break;
    case SelectionState::Disabled:
        tint = colors.disabled;
        break;
    }
    // The multiplier scales alpha too: at 1.5 the default disabled alpha 0.5 becomes 0.75, while a
    // pressed 0.78 becomes 1.17 and is cut to 1.
    g->tint = glm::clamp(tint * colors.colorMultiplier, glm::vec4(0.0f), glm::vec4(1.0f));
}

void Selectable::setPointerInside(bool inside) {
    if (inside != inside_) {
        inside_ = inside;
        applyState();
    }
}

void Selectable::setPointerDown(bool down) {
    down = down && interactable_;
    if (down != down_) {
        down_ = down;
        applyState();
    }
}

void Selectable::loadSelectable(UiFields& fields) {
    fields.read("interactable", interactable_);
    fields.read("targetGraphic", targetGraphicPath);
    if (const nlohmann::json* c = fields.get("colors")) {
        UiFields f(*c);
        f.readColor("normal", colors.normal);
        f.readColor("highlighted", colors.highlighted);
        f.readColor("pressed", colors.pressed);
        f.readColor("disabled", colors.disabled);
        f.read("colorMultiplier", colors.colorMultiplier);
        f.finish();
    }
}

} // namespace engine
