// Key: the keys the game knows, as the window layer reports them, with the names the headless
// driver uses for them ("escape", "left", "w", "plus", …).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Key {
    Escape,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Tab,
    Space,
    W,
    A,
    S,
    D,
    H,
    P,
    Plus,
    Minus,
    Zero,
    PageUp,
    PageDown,
    Other
};

std::string_view keyName(Key key);
/// The key of a driver name; "+" and "-" are also "plus" and "minus". Nullopt when unknown.
std::optional<Key> keyNamed(std::string_view name);

} // namespace engine
