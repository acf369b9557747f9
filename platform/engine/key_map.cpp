#include "key_map.h"

#include <array>

namespace engine {

namespace {

using enum Action;

constexpr ActionEvent move(Direction d) {
    return {FocusMove, d};
}
constexpr ActionEvent turn(Direction d) {
    return {Turn, d};
}

// Arrows move the focus (held, they walk on); W A S D and Shift with an arrow turn the die as a
// swipe the same way would; + and - zoom while held. Tab and Shift+Tab walk the screen's
// controls, Page Up and Page Down a focused list, both on while held.
constexpr std::array<KeyBinding, 25> kBindings{{
    {Key::Left, false, move(Direction::Left), true},
    {Key::Right, false, move(Direction::Right), true},
    {Key::Up, false, move(Direction::Up), true},
    {Key::Down, false, move(Direction::Down), true},
    {Key::A, false, turn(Direction::Left), false},
    {Key::D, false, turn(Direction::Right), false},
    {Key::W, false, turn(Direction::Up), false},
    {Key::S, false, turn(Direction::Down), false},
    {Key::Left, true, turn(Direction::Left), false},
    {Key::Right, true, turn(Direction::Right), false},
    {Key::Up, true, turn(Direction::Up), false},
    {Key::Down, true, turn(Direction::Down), false},
    {Key::Space, false, {Tap}, false},
    {Key::Enter, false, {Confirm}, false},
    {Key::Backspace, false, {Clear}, false},
    {Key::H, false, {Hint}, false},
    {Key::P, false, {Pause}, false},
    {Key::Escape, false, {Back}, false},
    {Key::Plus, false, {ZoomIn}, true},
    {Key::Minus, false, {ZoomOut}, true},
    {Key::Zero, false, {ZoomHome}, false},
    {Key::Tab, false, {FocusNext}, true},
    {Key::Tab, true, {FocusPrevious}, true},
    {Key::PageUp, false, {ScrollPage, Direction::Up}, true},
    {Key::PageDown, false, {ScrollPage, Direction::Down}, true},
}};

const KeyBinding* find(Key key, bool shift) {
    for (const KeyBinding& b : kBindings) {
        if (b.key == key && b.shift == shift) {
            return &b;
        }
    }
    return nullptr;
}

} // namespace

std::span<const KeyBinding> keyBindings() {
    return kBindings;
}

std::optional<ActionEvent> actionForKey(Key key, bool shift, bool repeat) {
    const KeyBinding* b = shift ? find(key, true) : nullptr;
    if (b == nullptr) {
        b = find(key, false);
    }
    if (b == nullptr || (repeat && !b->repeats)) {
        return std::nullopt;
    }
    return b->action;
}

} // namespace engine
