/*
 * Runs one press on a die as a coroutine that advances a frame at a time. While the pointer is
 * held, it turns the follower and counter-turns two letters; at the release, the time and speed
 * choose between putting the poses back, spinning on, and snapping at once. A spin ends in the
 * same snap. The owner shares its state through the pointers in DieGesture, and the die is checked
 * after each wait because it may be destroyed meanwhile.
 */
#include "cube/die_gesture.h"

#include "cube/die_parts.h"
#include "cube/die_rules.h"
#include "cube/die_turns.h"
#include "engine/app.h"
#include "engine/transform.h"

namespace lexidice {

namespace {

/// How fast a spinning die slows, pixels per second per second.
constexpr float kSpinBrake = 700.0f;

const glm::vec3 kWorldRight{1, 0, 0};
const glm::vec3 kWorldUp{0, 1, 0};

// A destroyed object can still be locked while something holds it, so both tests are needed.
bool alive(const engine::WeakObject& weak) {
    auto o = weak.lock();
    return o && !o->destroyed();
}

void restore(engine::Transform* t, const glm::quat& pose) {
    if (t != nullptr) {
        t->setLocalRotation(pose);
    }
}

// A missing face gives a default pose, which restore then ignores for the same null pointer.
glm::quat poseOf(const engine::Transform* t) {
    return t != nullptr ? t->localRotation() : glm::quat();
}

} // namespace

engine::Task runDieGesture(DieGesture g) {
    engine::GameObject& die = *g.die.lock();
    engine::App& application = die.app();
    const engine::Input& in = application.input();
    *g.pressTime = application.clock().unscaledTime();
    *g.pressPoint = in.pointer();

    const bool hor = g.horizontal;
    engine::Transform& body = die.transform();
    engine::Transform& follower = g.follower != nullptr ? *g.follower : body;
    engine::Transform* letterA = dieFace(die, hor ? g.roles.dface : g.roles.lface);
    engine::Transform* letterB = dieFace(die, hor ? g.roles.tface : g.roles.rface);
    // Taken before the first turn, so that a tap can undo small movements exactly.
    const glm::quat pose = follower.localRotation();
    const glm::quat poseA = poseOf(letterA);
    const glm::quat poseB = poseOf(letterB);
    const glm::vec3 axis = hor ? kWorldUp : kWorldRight;

    // The press step runs inside the fixed step: the pointer's movement of that frame came
    // before the finger went down and does not turn the die.
    bool pressStep = true;
    while (in.held()) {
        if (g.interrupted && g.interrupted()) {
            co_return;
        }
        if (!pressStep) {
            // The sign differs by axis: with dragDegrees 2, a pointer delta of 1.5 gives -3
            // degrees horizontally and +3 vertically.
            const float degrees =
                hor ? -g.dragDegrees * in.axis("Mouse X") : g.dragDegrees * in.axis("Mouse Y");
            turnDie(follower, letterA, letterB, axis, degrees);
        }
        pressStep = false;
        co_await engine::NextFrame{};
        if (!alive(g.die)) {
            *g.active = false;
            co_return;
        }
    }

    const auto elapsed = static_cast<float>(application.clock().unscaledTime() - *g.pressTime);
    const SwipeRelease swipe = measureSwipe(*g.pressPoint, in.pointer(), hor, elapsed, *g.lastDir);
    *g.lastDir = swipe.dir;
    float speed = swipe.speed;

    const Release kind = classifyRelease(elapsed, speed);
    if (kind == Release::Tap) {
        restore(&follower, pose);
        restore(letterA, poseA);
        restore(letterB, poseB);
        if (g.onTap) {
            g.onTap(die);
        }
        *g.active = false;
        co_return;
    }
    if (kind == Release::Spin) {
        // The spin lasts 2.5 times as long as the press: 0.2 s gives 1.0, used up at 2 per second
        // in 0.5 s.
        float spin = 5.0f * elapsed;
        while (spin > 0.0f) {
            const auto dt = static_cast<float>(application.clock().deltaTime());
            spin -= 2.0f * dt;
            // Not held at zero: once the speed falls below it the die turns back a little.
            speed -= kSpinBrake * dt;
            const float a = dt * speed;
            const glm::vec2& dir = *g.lastDir;
            turnDie(body, letterA, letterB, axis, hor ? -a * dir.x : a * dir.y);
            co_await engine::NextFrame{};
            if (!alive(g.die)) {
                *g.active = false;
                co_return;
            }
        }
    }
    snapToQuarter(&body);
    snapToQuarter(letterA);
    snapToQuarter(letterB);
    // `active` is still set during this call and is cleared only after it.
    if (g.onSnapped) {
        g.onSnapped(die);
    }
    *g.active = false;
}

} // namespace lexidice
