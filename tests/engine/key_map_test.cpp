// The key map: every key of the match gives its action, Shift picks the turn over the move and
// falls back to the plain binding, auto-repeat repeats only moves, zoom, Tab and paging; Input
// keeps the frame's actions in order, the key's own down state beside them, and forgets both at the
// end.
#include "engine/input.h"
#include "engine/key_map.h"

#include <gtest/gtest.h>

namespace {

using engine::Action;
using engine::ActionEvent;
using engine::Direction;
using engine::Key;

// Whether a held key repeats follows from its action, not from the key: Left repeats as a focus
// move, but with Shift it becomes a turn and gives one action per press. Tab and the paging keys
// repeat with Shift as well.
TEST(KeyMap, EveryKeyGivesItsActionAndOnlyMovesZoomTabAndPagesRepeat) {
    struct Case {
        Key key;
        bool shift;
        ActionEvent action;
        // Whether the key still gives an action when the press is an auto-repeat.
        bool repeats;
    };
    const Case cases[] = {
        {Key::Left, false, {Action::FocusMove, Direction::Left}, true},
        {Key::Right, false, {Action::FocusMove, Direction::Right}, true},
        {Key::Up, false, {Action::FocusMove, Direction::Up}, true},
        {Key::Down, false, {Action::FocusMove, Direction::Down}, true},
        {Key::A, false, {Action::Turn, Direction::Left}, false},
        {Key::D, false, {Action::Turn, Direction::Right}, false},
        {Key::W, false, {Action::Turn, Direction::Up}, false},
        {Key::S, false, {Action::Turn, Direction::Down}, false},
        {Key::Left, true, {Action::Turn, Direction::Left}, false},
        {Key::Right, true, {Action::Turn, Direction::Right}, false},
        {Key::Up, true, {Action::Turn, Direction::Up}, false},
        {Key::Down, true, {Action::Turn, Direction::Down}, false},
        {Key::W, true, {Action::Turn, Direction::Up}, false}, // Shift changes nothing here
        {Key::Space, false, {Action::Tap}, false},
        {Key::Enter, false, {Action::Confirm}, false},
        {Key::Backspace, false, {Action::Clear}, false},
        {Key::H, false, {Action::Hint}, false},
        {Key::P, false, {Action::Pause}, false},
        {Key::Escape, false, {Action::Back}, false},
        {Key::Plus, false, {Action::ZoomIn}, true},
        {Key::Minus, false, {Action::ZoomOut}, true},
        {Key::Zero, false, {Action::ZoomHome}, false},
        {Key::Tab, false, {Action::FocusNext}, true},
        {Key::Tab, true, {Action::FocusPrevious}, true},
        {Key::PageUp, false, {Action::ScrollPage, Direction::Up}, true},
        {Key::PageDown, false, {Action::ScrollPage, Direction::Down}, true},
        {Key::PageDown, true, {Action::ScrollPage, Direction::Down}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::keyName(c.key)) + (c.shift ? " with Shift" : ""));
        EXPECT_EQ(engine::actionForKey(c.key, c.shift, false), c.action);
        // Only the presence of an action is compared for a repeat; which action it is was settled
        // by the fresh press above.
        EXPECT_EQ(engine::actionForKey(c.key, c.shift, true).has_value(), c.repeats);
    }
    // These are real key values without a binding, so even a fresh press gives no action.
    for (Key k : {Key::Delete, Key::Home, Key::End, Key::Other}) {
        EXPECT_FALSE(engine::actionForKey(k, false, false)) << engine::keyName(k);
    }
}

// The loop runs over the live binding table, so a new binding is covered as soon as it is added,
// and its key and action both need names that read back to the same value. Two keys may share an
// action, since the way back starts from the action's name.
TEST(KeyMap, DriverNamesRoundTripAndUnknownNamesAreRefused) {
    for (const auto& binding : engine::keyBindings()) {
        EXPECT_EQ(engine::keyNamed(engine::keyName(binding.key)), binding.key);
        EXPECT_EQ(engine::actionNamed(engine::actionName(binding.action.action)),
                  binding.action.action);
    }
    EXPECT_EQ(engine::keyNamed("+"), Key::Plus);
    EXPECT_EQ(engine::keyNamed("-"), Key::Minus);
    EXPECT_FALSE(engine::keyNamed("f13"));
    EXPECT_FALSE(engine::actionNamed("jump"));
    EXPECT_FALSE(engine::directionNamed("north"));
}

// Four calls leave three actions: the repeated D yields none, and Confirm is added directly
// without any key. The others keep the order in which they came.
TEST(KeyMap, InputKeepsTheFramesActionsInOrderUntilTheFrameEnds) {
    engine::Input in;
    in.pressKey(Key::Right);
    in.pressKey(Key::D, false, true); // a repeat of a turn key: no second turn
    in.addAction({Action::Confirm});
    in.pressKey(Key::Escape);
    const std::vector<ActionEvent> expected = {
        {Action::FocusMove, Direction::Right}, {Action::Confirm}, {Action::Back}};
    EXPECT_EQ(in.actions(), expected);
    // The down state is recorded even when the key map gives no action for the press.
    EXPECT_TRUE(in.keyDown(Key::D)) << "an input field still sees the repeated key";
    EXPECT_TRUE(in.hasAction(Action::Back));
    EXPECT_FALSE(in.hasAction(Action::Tap));
    // No release was sent for Right, yet its down state goes too: keyDown answers for the current
    // frame only, not for how long a key is held.
    in.endFrame();
    EXPECT_TRUE(in.actions().empty());
    EXPECT_FALSE(in.keyDown(Key::Right));
}

} // namespace
