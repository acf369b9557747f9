// Selectable: what every control shares (Button, Toggle, Slider, InputField,
// Dropdown): the interactable switch and the state colours it puts on its target
// graphic. The UI system tells it where the pointer is; it only reacts while
// interactable, enabled and on an active object.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {

class Component;
class Graphic;
class UiFields;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable {
public:
    virtual ~Selectable() = default;

    ColorBlock colors;
    /// Path below this control's object to the graphic that shows its state
    /// ("Background"); empty means the graphic on the control's own object.
    std::string targetGraphicPath;

    bool interactable() const { return interactable_; }
    /// Switching it off shows the disabled colour at once and ends a press.
    void setInteractable(bool on);
    /// Interactable, enabled and on an active object: a click would reach it.
    bool isInteractable() const;

    SelectionState state() const;
    Graphic* targetGraphic() const;
    /// Puts the state colour on the target graphic.
    void applyState();

    // Pointer state, set by the UI system.
    void setPointerInside(bool inside);
    void setPointerDown(bool down);
    bool pointerDown() const { return down_; }

    /// The component this selectable is.
    virtual Component& selectableComponent() = 0;
    const Component& selectableComponent() const {
        return const_cast<Selectable*>(this)->selectableComponent();
    }

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    Selectable& operator=(const Selectable&) = default;
    /// Reads "interactable", "colors" ({"normal", "highlighted", "pressed",
    /// "disabled", "colorMultiplier"}) and "targetGraphic" (a path below the object).
    void loadSelectable(UiFields& fields);

private:
    bool interactable_ = true;
    bool inside_ = false;
    bool down_ = false;
};

} // namespace engine
