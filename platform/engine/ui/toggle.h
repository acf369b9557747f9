// Toggle: an on/off switch. A click flips isOn; onValueChanged fires with
// [isOn] whenever the value changes. Its graphic (a check mark, a path below the
// toggle's object) is enabled exactly while the toggle is on.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "selectable.h"

#include <string>

namespace engine {

class Toggle : public ComponentOf<Toggle>, public Selectable {
public:
    static constexpr const char* kTypeName = "Toggle";

    Event onValueChanged;
    /// Path below this object to the check mark; empty for none.
    std::string graphicPath;

    bool isOn() const { return isOn_; }
    /// Fires onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    /// A click: flips the value when interactable; false when it did nothing.
    bool press();

    Component& selectableComponent() override { return *this; }
    void onEnable() override;
    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    void showMark();

    bool isOn_ = true;
};

} // namespace engine
