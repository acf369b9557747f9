// The key map: the one table that turns keys into actions. Input consults it for every key a
// backend presses, so the window and the headless driver give the same actions for a key.
#pragma once

#include "engine/action.h"
#include "engine/key.h"

#include <optional>
#include <span>

namespace engine {

struct KeyBinding {
    Key key = Key::Other;
    /// The binding needs Shift held. A key without a Shift binding acts the same with Shift.
    bool shift = false;
    ActionEvent action;
    /// The key's auto-repeat, while it is held, repeats the action.
    bool repeats = false;
};

/// Every binding, in the order of the help table.
std::span<const KeyBinding> keyBindings();

/// The action of a key press: the Shift binding when Shift is held and there is one, else the
/// plain one; a repeated press only for a binding that repeats. Nullopt: the key has no action.
std::optional<ActionEvent> actionForKey(Key key, bool shift, bool repeat);

} // namespace engine
