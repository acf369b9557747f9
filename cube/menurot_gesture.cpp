// The menu die under the finger: what the shared die gesture does on it (a tap opens the
// front face's screen, a settled turn names the new front face), and the task that hides the
// caption and pulses the die while it turns.
#include "cube/die_gesture.h"
#include "cube/menu_faces.h"
#include "cube/menurot.h"
#include "engine/app.h"
#include "engine/screens.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace lexidice {

namespace {

/// Degrees of turn per unit of the pointer-delta axes: the menu die turns a little faster under
/// the finger than a letter die.
constexpr float kDragDegrees = 7.0f;

} // namespace

engine::Task Menurot::Rotate(engine::WeakObject weak) {
    DieGesture g;
    g.die = weak;
    // The pick ray's object is spun and snapped; the die that carries this component follows
    // the finger. The screen makes them one and the same.
    g.follower = MC != nullptr ? MC : &transform();
    g.roles = roles;
    g.horizontal = isHor;
    g.dragDegrees = kDragDegrees;
    g.active = &isRot;
    g.pressTime = &begtime;
    g.pressPoint = &startcoord;
    g.lastDir = &dir;
    g.onTap = [this, front = roles.fface](engine::GameObject&) {
        if (const std::optional<MenuFace> face = menuFace(front)) {
            app().screens().load(std::string(face->screen));
        }
    };
    g.onSnapped = [this](engine::GameObject& die) {
        chFace(die);
        showCaption(roles.fface);
    };
    co_await runDieGesture(std::move(g));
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
