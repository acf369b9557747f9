// Button: fires onClick when clicked while interactable. Code may replace what a
// click does: onClick.removeAllListeners() then addListener(); clear() drops the
// screen file's bindings too.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "selectable.h"

namespace engine {

class Button : public ComponentOf<Button>, public Selectable {
public:
    static constexpr const char* kTypeName = "Button";

    Event onClick;

    /// A click: fires onClick when interactable; false when it did nothing.
    bool press();

    Component& selectableComponent() override { return *this; }
    void onEnable() override { applyState(); }
    void load(const nlohmann::json& fields, LoadContext& context) override;
};

} // namespace engine
