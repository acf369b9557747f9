#include "cube/die_key_turn.h"

#include "cube/die_parts.h"
#include "cube/die_turns.h"
#include "engine/app.h"
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

namespace lexidice {

namespace {

const glm::vec3 kWorldRight{1, 0, 0};
const glm::vec3 kWorldUp{0, 1, 0};

} // namespace

glm::vec2 keyTurnSwipe(engine::Direction direction) {
    switch (direction) {
    case engine::Direction::Left:
        return {-1, 0};
    case engine::Direction::Right:
        return {1, 0};
    case engine::Direction::Up:
        return {0, 1};
    case engine::Direction::Down:
        return {0, -1};
    case engine::Direction::None:
        break;
    }
    return {0, 0};
}

engine::Task runDieKeyTurn(DieKeyTurn t) {
    // A swipe right turns the front face to the right (the left face comes to the front), a
    // swipe up turns it upward (the bottom face comes to the front).
    const glm::vec2 swipe = keyTurnSwipe(t.direction);
    const bool hor = swipe.x != 0.0f;
    const float total = hor ? -90.0f * swipe.x : 90.0f * swipe.y;
    const glm::vec3 axis = hor ? kWorldUp : kWorldRight;
    float turned = 0.0f;
    while (true) {
        auto d = t.die.lock();
        if (!d || d->destroyed()) {
            *t.active = false;
            co_return;
        }
        engine::Transform* a = dieFace(*d, hor ? t.roles.dface : t.roles.lface);
        engine::Transform* b = dieFace(*d, hor ? t.roles.tface : t.roles.rface);
        // Interrupted, the die still settles on a quarter turn, so that its faces stay where
        // their owner thinks they are.
        const bool interrupted = t.interrupted && t.interrupted();
        if (interrupted || std::abs(turned) >= std::abs(total)) {
            snapToQuarter(&d->transform());
            snapToQuarter(a);
            snapToQuarter(b);
            if (t.onSettled) {
                t.onSettled(*d);
            }
            if (!interrupted) {
                *t.active = false;
            }
            co_return;
        }
        const auto dt = static_cast<float>(d->app().clock().deltaTime());
        const float part =
            std::min(std::abs(total) * dt / kKeyTurnSeconds, std::abs(total) - std::abs(turned));
        const float degrees = total > 0.0f ? part : -part;
        turnDie(d->transform(), a, b, axis, degrees);
        turned += degrees;
        co_await engine::NextFrame{};
    }
}

} // namespace lexidice
