// Action: what the player asks of the game, whatever device asked it. Keys (key_map.h), the
// headless driver and, later, controller buttons all become actions, so game code handles
// each request once. The names are the driver's ("focus-move", "zoom-in", …). The UI's keyboard
// focus (ui/key_focus.h) takes the actions its focused control uses before game code sees them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Action {
    FocusMove, ///< move the focus one step (needs a direction)
    Turn,      ///< turn the focused die a quarter turn (needs a direction)
    Tap,
    Confirm,
    Clear,
    Hint,
    Pause,
    Back,
    ZoomIn,
    ZoomOut,
    ZoomHome,
    FocusNext,     ///< the next control of the screen, in reading order
    FocusPrevious, ///< the control before
    ScrollPage,    ///< scroll the focused list a page (needs a direction: up or down)
};

/// Left and right along a row, up and down along a column (up: toward row 0).
enum class Direction { None, Left, Right, Up, Down };

struct ActionEvent {
    Action action = Action::Tap;
    Direction direction = Direction::None;
    friend bool operator==(const ActionEvent&, const ActionEvent&) = default;
};

/// Whether the action takes a direction.
bool needsDirection(Action action);

std::string_view actionName(Action action);
std::optional<Action> actionNamed(std::string_view name);
std::string_view directionName(Direction direction);
/// "left", "right", "up" or "down"; nullopt for anything else.
std::optional<Direction> directionNamed(std::string_view name);

} // namespace engine
