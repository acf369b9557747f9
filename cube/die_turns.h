// Turning a die and keeping its letters readable, shared by the letter dice and the menu
// die: the turn about a world axis with the counter-turn of the two axis letters, the snap
// to the nearest quarter turn, and the back-letter turn.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace lexidice {

/// Turns the die about a world axis through its centre, and its two axis letters the other
/// way about their own centres, so that they keep their orientation in the world. Either
/// letter may be null.
void turnDie(engine::Transform& die, engine::Transform* a, engine::Transform* b,
             const glm::vec3& axis, float degrees);

/// Puts each world Euler angle on the nearest quarter turn, halves to the even one. Null
/// does nothing.
void snapToQuarter(engine::Transform* t);

/// The back-letter rule before a turn: a vertical turn gives the letter on face `bface` its
/// half turn about the world z axis when `flag` is clear, a horizontal turn takes it back
/// when `flag` is set. Returns the flag's new value.
bool applyBackLetterTurn(engine::GameObject& die, int bface, bool flag, bool vertical);

/// What a released swipe measured: its direction, (±1, 0) or (0, ±1) — unchanged from
/// `lastDir` when the pointer did not move along the gesture's axis —, and its speed in
/// pixels per second along that axis (infinite for a move in no time).
struct SwipeRelease {
    glm::vec2 dir{0.0f};
    float speed = 0.0f;
};
SwipeRelease measureSwipe(const glm::vec2& start, const glm::vec2& pointer, bool horizontal,
                          float elapsed, const glm::vec2& lastDir);

} // namespace lexidice
