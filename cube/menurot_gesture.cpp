// The menu die under the finger: the gesture task that follows the pointer, tells a tap
// (open the face's screen) from a swipe (spin, snap, new caption), and the task that hides
// the caption and pulses the die while it turns.
#include "cube/die_parts.h"
#include "cube/die_rules.h"
#include "cube/die_turns.h"
#include "cube/menu_faces.h"
#include "cube/menurot.h"
#include "engine/app.h"
#include "engine/screens.h"

#include <algorithm>
#include <limits>

namespace lexidice {

namespace {

/// Degrees of turn per unit of the pointer-delta axes.
constexpr float kDragDegrees = 7.0f;
/// How fast a spinning die slows, pixels per second per second.
constexpr float kSpinBrake = 700.0f;

const glm::vec3 kWorldRight{1, 0, 0};
const glm::vec3 kWorldUp{0, 1, 0};

bool alive(const engine::WeakObject& weak) {
    auto o = weak.lock();
    return o && !o->destroyed();
}

void restore(engine::Transform* t, const glm::quat& pose) {
    if (t != nullptr) {
        t->setLocalRotation(pose);
    }
}

glm::quat poseOf(const engine::Transform* t) {
    return t != nullptr ? t->localRotation() : glm::quat();
}

} // namespace

engine::Task Menurot::Rotate(engine::WeakObject weak) {
    engine::App& application = app();
    const engine::Input& in = application.input();
    begtime = application.clock().unscaledTime();
    startcoord = in.pointer();

    // The pick ray's object is spun and snapped; the die that carries this component
    // follows the finger. The screen makes them one and the same.
    engine::GameObject& hit = *weak.lock();
    engine::Transform& body = hit.transform();
    engine::Transform& follower = MC != nullptr ? *MC : transform();
    const int front = fface;
    engine::Transform* letterA = dieFace(hit, isHor ? dface : lface);
    engine::Transform* letterB = dieFace(hit, isHor ? tface : rface);
    const glm::quat pose = follower.localRotation();
    const glm::quat poseA = poseOf(letterA);
    const glm::quat poseB = poseOf(letterB);
    const glm::vec3 axis = isHor ? kWorldUp : kWorldRight;

    // The press step runs inside the fixed step: the pointer's movement of that frame came
    // before the finger went down and does not turn the die.
    bool pressStep = true;
    while (in.held()) {
        if (!pressStep) {
            const float degrees =
                isHor ? -kDragDegrees * in.axis("Mouse X") : kDragDegrees * in.axis("Mouse Y");
            turnDie(follower, letterA, letterB, axis, degrees);
        }
        pressStep = false;
        co_await engine::NextFrame{};
        if (!alive(weak)) {
            isRot = false;
            co_return;
        }
    }

    const auto elapsed = static_cast<float>(application.clock().unscaledTime() - begtime);
    const SwipeRelease swipe = measureSwipe(startcoord, in.pointer(), isHor, elapsed, dir);
    dir = swipe.dir;
    float speed = swipe.speed;

    const Release kind = classifyRelease(elapsed, speed);
    if (kind == Release::Tap) {
        restore(&follower, pose);
        restore(letterA, poseA);
        restore(letterB, poseB);
        speed = 0.0f;
        if (const std::optional<MenuFace> face = menuFace(front)) {
            application.screens().load(std::string(face->screen));
        }
        isRot = false;
        co_return;
    }
    if (kind == Release::Spin) {
        float spin = 5.0f * elapsed;
        while (spin > 0.0f && isRot) {
            const auto dt = static_cast<float>(application.clock().deltaTime());
            spin -= 2.0f * dt;
            // Not held at zero: once the speed falls below it the die turns back a little.
            speed -= kSpinBrake * dt;
            const float a = dt * speed;
            turnDie(body, letterA, letterB, axis, isHor ? -a * dir.x : a * dir.y);
            co_await engine::NextFrame{};
            if (!alive(weak)) {
                isRot = false;
                co_return;
            }
        }
    }
    snapToQuarter(&body);
    snapToQuarter(letterA);
    snapToQuarter(letterB);
    isRot = false;
    chFace(hit);
    showCaption(fface);
}

engine::Task Menurot::mcRot(std::uint64_t gesture) {
    engine::World& world = app().world();
    engine::GameObject* caption = world.find("subtittle");
    engine::WeakObject captionWeak = caption != nullptr ? caption->weak() : engine::WeakObject();
    const auto captionScale = [&captionWeak]() -> engine::Transform* {
        auto c = captionWeak.lock();
        return c && !c->destroyed() ? &c->transform() : nullptr;
    };
    while (engine::Transform* t = captionScale()) {
        glm::vec3 s = t->localScale();
        if (s.x <= 0.0f) {
            break;
        }
        // Stops at 0 rather than below it, so that the growth ends at exactly 1.
        s.x = std::max(0.0f, s.x - 0.1f);
        s.y = std::max(0.0f, s.y - 0.1f);
        t->setLocalScale(s);
        co_await engine::NextFrame{};
    }
    engine::Transform& die = MC != nullptr ? *MC : transform();
    bool shrinking = true;
    while (isRot && gesture == gesture_) {
        glm::vec3 s = die.localScale();
        if (shrinking) {
            s -= glm::vec3(0.01f);
            shrinking = s.x >= 0.5f;
        } else {
            s += glm::vec3(0.01f);
            shrinking = s.x > 1.0f;
        }
        die.setLocalScale(s);
        co_await engine::Seconds{0.01};
    }
    if (gesture != gesture_) {
        // A newer press has its own pulse.
        co_return;
    }
    die.setLocalScale(glm::vec3(1.0f));
    while (engine::Transform* t = captionScale()) {
        glm::vec3 s = t->localScale();
        if (s.x >= 1.0f) {
            break;
        }
        s.x = std::min(1.0f, s.x + 0.1f);
        s.y = std::min(1.0f, s.y + 0.1f);
        t->setLocalScale(s);
        co_await engine::NextFrame{};
    }
}

} // namespace lexidice
