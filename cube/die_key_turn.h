// A die turned by a key: the quarter turn a swipe that way would give it, played out over a
// short time and ended on the exact quarter turn. Shared by the letter dice and the menu die;
// what follows the settled turn is each die's own.
#pragma once

#include "cube/face_roles.h"
#include "engine/action.h"
#include "engine/game_object.h"
#include "engine/task.h"

#include <functional>
#include <glm/glm.hpp>

namespace lexidice {

/// A key turn takes this long.
inline constexpr float kKeyTurnSeconds = 0.12f;

struct DieKeyTurn {
    engine::WeakObject die;
    /// The die's roles before the turn: its two axis letters turn back to keep their pose.
    FaceRoles roles;
    engine::Direction direction = engine::Direction::Right;
    /// Set while the turn runs; cleared when it ends, except when `interrupted` ends it.
    bool* active = nullptr;
    /// Checked each frame; true settles the die at once, leaving `active` set.
    std::function<bool()> interrupted;
    /// The die rests on its quarter turn.
    std::function<void(engine::GameObject& die)> onSettled;
};

/// The swipe direction of a key turn: (±1, 0) turns about the vertical axis, (0, ±1) about the
/// horizontal one (positive: up).
glm::vec2 keyTurnSwipe(engine::Direction direction);

/// Runs the turn; start it once the die's roles and its back letter are ready.
engine::Task runDieKeyTurn(DieKeyTurn turn);

} // namespace lexidice
