#include "cube/die_turns.h"

#include "cube/die_parts.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <cmath>

namespace lexidice {

void turnDie(engine::Transform& die, engine::Transform* a, engine::Transform* b,
             const glm::vec3& axis, float degrees) {
    die.rotateAround(die.position(), axis, degrees);
    for (engine::Transform* letter : {a, b}) {
        if (letter != nullptr) {
            letter->rotate(axis, -degrees, engine::Space::World);
        }
    }
}

void snapToQuarter(engine::Transform* t) {
    if (t == nullptr) {
        return;
    }
    const glm::vec3 e = t->eulerAngles();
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
        letter->rotate({0, 0, 1}, 180.0f, engine::Space::World);
    }
    return vertical;
}

} // namespace lexidice
