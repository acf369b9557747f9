// KeyFocus: the screen's controls by keyboard (and by anything else that sends actions).
//
// Tab and Shift+Tab (focus-next, focus-previous) walk the controls the pointer could press now,
// in reading order: rows from the top, each row from the left, by their rectangles on the
// screen. A control counts when it is active, faces the viewer, is interactable and is on top
// at its centre; while a Dialog is shown, only the topmost dialog's controls count. A scroll
// view is one stop: its own controls are its items, which the arrows walk (scrolling them into
// view) and tap or confirm presses; a scroll view without items scrolls with the arrows, unless
// its LineChoice lets the up and down arrows choose among its lines. Page Up and Page Down move
// any of them a page.
//
// The focused control takes the actions it has a use for, before game code sees them: tap and
// confirm press a button, toggle or trigger, start the edit of an input field and open or close
// a drop-down; left and right change a slider or a drop-down. An arrow or a turn the control
// has no use for lets the focus go, so that the screen's own use of it (the menu die, the
// field's focus ring) follows; the next Tab goes on from where the focus was. A pointer press
// lets it go too.
#pragma once

#include "engine/action.h"
#include "engine/game_object.h"
#include "ui_rect.h"

#include <optional>
#include <vector>

namespace engine {

class App;
class ScrollRect;
class UiSystem;

class KeyFocus {
public:
    /// A line of an item-less scroll view, in viewports.
    static constexpr float kLine = 0.1f;
    /// Room between the outline and the control, in pixels.
    static constexpr float kOutlinePad = 4.0f;

    KeyFocus(App& app, UiSystem& ui) : app_(app), ui_(ui) {}

    /// Takes the frame's actions that the focus uses out of the input; runs after the pointer.
    void handleActions();
    /// The pointer went down: the keyboard's focus goes.
    void release();

    /// The focused control, null when none.
    GameObject* current() const;
    /// The focused item of a focused scroll view, null when none.
    GameObject* currentItem() const;
    /// Where the focus outline goes, in screen pixels; nothing when there is no focus.
    std::optional<UiRect> outline() const;
    /// The controls Tab walks now, in order (laid out as they are now).
    std::vector<GameObject*> stops() const;

private:
    /// Whether the action was the focus's.
    bool take(const ActionEvent& a);
    void keepOnStops();
    void step(int by);
    void focusOn(GameObject* o);
    bool press(GameObject& o);
    bool move(GameObject& o, Direction d);
    bool page(GameObject& o, Direction d);
    std::vector<GameObject*> items(const ScrollRect& scroll) const;
    bool moveItem(ScrollRect& scroll, int by);
    bool reachable(GameObject& o) const;

    App& app_;
    UiSystem& ui_;
    WeakObject current_;
    WeakObject item_;
    /// Where the focus was when it went: the next Tab goes on from here.
    WeakObject last_;
    /// Where the focus was when a dialog took it in: it comes back there when the dialog goes.
    WeakObject beforeDialog_;
    /// The last stops() were a dialog's.
    mutable bool inDialog_ = false;
};

} // namespace engine
