// UiSystem: lays out the rectangle transforms and routes the pointer to UI elements.
//
// The pointer reaches the topmost graphic under it that takes the pointer: later
// canvas sorting order first, then later in tree order (drawn later, so on top);
// an open dropdown's list lies above everything. Elements are tested where the
// player sees them, with their full 3D turn: one turned edge-on or away from the
// viewer, an inactive one and a disabled graphic take nothing. From the graphic
// hit, a press goes up the tree to the first control (button, toggle, slider,
// input field, dropdown, event trigger); a click is a press and a release on the
// same control; sliders and scroll views take drags. Pressing an input field
// gives it the focus, and typed text goes to it until the edit ends. The keyboard reaches the
// same controls through KeyFocus (key_focus.h).
//
// The headless driver acts on controls by object instead of by pixel: click(),
// setSlider(), setDropdown() and typeInto() return an error text, empty on success.
#pragma once

#include "engine/game_object.h"
#include "key_focus.h"
#include "ui_rect.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class App;
class Canvas;
class Dropdown;
class Graphic;
class InputField;
class RectTransform;

/// One graphic to draw, in drawing order.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    /// Screen pixels outside which nothing of it shows (a scroll view's viewport).
    std::optional<UiRect> clip;
};

class UiSystem {
public:
    /// Movement in pixels after which a press inside a scroll view becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    explicit UiSystem(App& app) : app_(app), keyFocus_(app, *this) {}
    /// Pointer events to the element under the pointer; runs before update.
    void processInput();
    /// Lays out every rectangle against the current screen size; runs before drawing.
    void layout();

    /// The root canvases that are on, in drawing order.
    std::vector<Canvas*> canvases() const;
    /// Every visible graphic in drawing order (the open dropdown lists not included).
    std::vector<UiDrawItem> drawList() const;
    /// Open dropdowns, drawn after everything else.
    std::vector<Dropdown*> openDropdowns() const;

    // The queries below lay out first, so they see elements where they are now.
    /// The object of the topmost graphic under a screen pixel; null when none.
    GameObject* hitTest(const glm::vec2& screen);
    /// The pointer is on a UI element (or an open list): presses there are the UI's.
    bool isPointerOverUi();
    /// A control (button, toggle, slider, …) is under the pointer: a press there is its own,
    /// and nothing behind it (a die of the field) should start a gesture.
    bool isPointerOverControl();
    /// An input field had the focus when this frame's keys arrived: they were typing.
    bool keysTakenThisFrame() const;
    /// The screen pixel at the centre of the object's rectangle; null without one.
    std::optional<glm::vec2> screenPoint(GameObject& object);

    /// The keyboard's focus on the screen's controls.
    KeyFocus& keyFocus() { return keyFocus_; }
    const KeyFocus& keyFocus() const { return keyFocus_; }

    /// The input field being edited, null when none.
    InputField* focused() const;
    /// Gives the focus to `field` (null: to nothing), ending any other edit first.
    void setFocus(InputField* field);

    // Direct control for the headless driver. Each acts as the player would and
    // returns why it could not: the object is inactive, turned away, not
    // interactable or has no such control. Empty means done.
    /// Presses and releases a Button, Toggle, Dropdown or EventTrigger on the object.
    [[nodiscard]] std::string click(GameObject& object);
    /// Sets a Slider's value (clamped, rounded), firing its change when it changes.
    [[nodiscard]] std::string setSlider(GameObject& object, double value);
    /// Chooses option `index` of a Dropdown, firing its change when it changes.
    [[nodiscard]] std::string setDropdown(GameObject& object, int index);
    /// Replaces an InputField's text as if typed (filtered) and ends the edit.
    [[nodiscard]] std::string typeInto(GameObject& object, const std::string& text);

private:
    friend class KeyFocus; // picks and checks controls as the pointer would

    struct Hit {
        GameObject* object = nullptr;
        Dropdown* list = nullptr; ///< an open dropdown's list took the pointer
        int item = -1;            ///< the row under it, -1 for none
    };

    Hit hit(const glm::vec2& screen) const;
    static std::vector<Dropdown*> openDropdownsIn(const std::vector<UiDrawItem>& items);
    GameObject* pressTarget(GameObject* from) const;
    GameObject* dragTarget(GameObject* from) const;
    std::string checkReachable(GameObject& object) const;

    void updateHover(GameObject* over);
    void pointerDown(const Hit& h, const glm::vec2& at);
    void pointerHeld(const glm::vec2& at);
    void pointerUp(const Hit& h);
    void cancelPress();
    void sendKeys();

    static void down(GameObject& target);
    static void up(GameObject& target);
    static bool clickOn(GameObject& target);

    App& app_;
    WeakObject hovered_;
    WeakObject pressed_; ///< the control the pointer went down on
    WeakObject dragged_; ///< the slider or scroll view the pointer drags
    WeakObject list_;    ///< the dropdown whose list was pressed
    WeakObject focused_;
    int listItem_ = -1;
    bool pressing_ = false;
    bool clickEligible_ = false;
    bool dragging_ = false;
    glm::vec2 pressAt_{0.0f};
    std::uint64_t keysTakenFrame_ = ~std::uint64_t{0};
    KeyFocus keyFocus_;
};

} // namespace engine
