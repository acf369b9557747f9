/*
 * Rotates a die while keeping its letters upright, and measures the swipe behind a turn. A turn is
 * played as many small turnDie steps whose rounding errors add up, so it should end with
 * snapToQuarter on the die and on both counter-turned letters. The back-letter state lives with
 * the caller, who must store the flag that applyBackLetterTurn returns, or the next turn would
 * repeat the half turn.
 */
#include "cube/die_turns.h"

#include "cube/die_parts.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <cmath>
#include <limits>

namespace lexidice {

void turnDie(engine::Transform& die, engine::Transform* a, engine::Transform* b,
             const glm::vec3& axis, float degrees) {
    die.rotateAround(die.position(), axis, degrees);
    for (engine::Transform* letter : {a, b}) {
        if (letter != nullptr) {
            // The letters are children of the die and were just carried along by its rotation; 30
            // degrees on the die and -30 here leave the letter's world orientation unchanged.
            letter->rotate(axis, -degrees, engine::Space::World);
        }
    }
}

void snapToQuarter(engine::Transform* t) {
    if (t == nullptr) {
        return;
    }
    const glm::vec3 e = t->eulerAngles();
    // With the default rounding mode, 45 degrees is 0.5 quarters and goes to 0, while 135 is 1.5
    // and goes to 180.
    const glm::vec3 snapped{std::nearbyint(e.x / 90.0f) * 90.0f,
                            std::nearbyint(e.y / 90.0f) * 90.0f,
                            std::nearbyint(e.z / 90.0f) * 90.0f};
    t->setEulerAngles(snapped);
}

bool applyBackLetterTurn(engine::GameObject& die, int bface, bool flag, bool vertical) {
    // A vertical turn shows the back letter upside down once it comes round to the front;
    // a horizontal one does not, so the half turn is given before the one and undone before
    // the other.
    if (flag == vertical) {
        return flag;
    }
    if (engine::Transform* letter = dieFace(die, bface)) {
        // Two half turns cancel out, so the same call serves to give the turn and to undo it.
        letter->rotate({0, 0, 1}, 180.0f, engine::Space::World);
    }
    return vertical;
}

SwipeRelease measureSwipe(const glm::vec2& start, const glm::vec2& pointer, bool horizontal,
                          float elapsed, const glm::vec2& lastDir) {
    const glm::vec2 end =
        horizontal ? glm::vec2(pointer.x, start.y) : glm::vec2(start.x, pointer.y);
    // Movement across the gesture's axis is dropped. A horizontal swipe from (100, 200) to (160,
    // 230) gives delta (60, 0), and over 0.25 s a speed of 240.
    const glm::vec2 delta = end - start;
    SwipeRelease r;
    r.dir = lastDir;
    if (delta.x != 0.0f) {
        r.dir = {delta.x > 0.0f ? 1.0f : -1.0f, 0.0f};
    } else if (delta.y != 0.0f) {
        r.dir = {0.0f, delta.y > 0.0f ? 1.0f : -1.0f};
    }
    const float distance = glm::length(delta);
    // Testing elapsed first avoids 0 / 0, which would make the speed NaN.
    r.speed = elapsed > 0.0f ? distance / elapsed
                             : (distance > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
    return r;
}

} // namespace lexidice
