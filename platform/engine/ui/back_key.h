// BackKey: the back action (Escape on a desktop, the back button on a phone, the driver's
// "back") clicks the screen's back control, as a tap on it would. A screen names its
// control; while an input field has the focus, the frame's keys belong to the field.
#pragma once

#include "engine/component.h"

#include <string>

namespace engine {

class BackKey : public ComponentOf<BackKey> {
public:
    static constexpr const char* kTypeName = "BackKey";

    /// The back control's object name or path ("back_btn", "Canvas/to_menu").
    std::string control;

    void update() override;
    /// "control": the object to click.
    void load(const nlohmann::json& fields, LoadContext& context) override;
};

} // namespace engine
