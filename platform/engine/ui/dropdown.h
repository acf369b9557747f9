// Dropdown: a choice among text options. A click opens its list, which lies
// below the dropdown, one row of the dropdown's height per option, on top of
// every canvas (above it, first option nearest, when the window has no room for
// the list below and more room above); a click on a row chooses it, a click anywhere else closes
// the list and goes no further. onValueChanged fires with [index] when the choice changes. The
// chosen option's text shows in the caption (a Text at a path below).
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "selectable.h"
#include "ui_rect.h"

#include <string>
#include <vector>

namespace engine {

class Dropdown : public ComponentOf<Dropdown>, public Selectable {
public:
    static constexpr const char* kTypeName = "Dropdown";

    Event onValueChanged;
    /// Path below this object to the caption Text; empty for none.
    std::string captionTextPath;

    const std::vector<std::string>& options() const { return options_; }
    void addOptions(const std::vector<std::string>& options);
    /// Empties the list; the value goes back to 0 without firing.
    void clearOptions();

    int value() const { return value_; }
    /// Clamped to the options; fires onValueChanged when the index changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);

    bool isOpen() const { return open_; }
    /// Opens the list when interactable and there is something to choose.
    void show();
    void hide() { open_ = false; }
    /// A click: opens or closes the list; false when it did nothing.
    bool press();
    /// Row `index` of the open list in the dropdown's own space.
    UiRect itemRect(int index) const;
    /// Whether the list opens above the dropdown (see the top of this file).
    bool opensUpward() const;

    Component& selectableComponent() override { return *this; }
    void onEnable() override;
    void onDisable() override { hide(); }
    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    int clamp(int index) const;
    void showCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    bool open_ = false;
};

} // namespace engine
