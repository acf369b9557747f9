// The match from the player's actions: a focus on one die, moved along rows and columns with
// the field's wrap-around and shown by a ring in front of it; the focused die turned a quarter
// turn as a swipe turns it, tapped as a tap selects it; confirm, clear, hint, pause and zoom as
// their controls do; and the view kept on the focused die.
#include "cube/die_key_turn.h"
#include "cube/die_parts.h"
#include "cube/mcr.h"
#include "engine/app.h"
#include "engine/scene/camera.h"
#include "engine/screens.h"
#include "engine/transform.h"
#include "engine/ui/ui_system.h"
#include "match/cmgr.h"
#include "match/field_framing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexidice {

namespace {

using engine::Action;
using engine::Direction;

/// Zoom steps of one press of a zoom key (a wheel's notch is 4).
constexpr int kKeyZoomSteps = 10;
/// The ring stands this far in front of its die's centre, in the field's units: in front of
/// the face, behind the nearest reach of a die's edge while it turns (the pulse shrinks it).
constexpr float kRingLift = 1.32f;
/// Room kept between the focused die and the view's edge, in the view's fractions.
constexpr float kFollowMargin = 0.03f;

glm::ivec2 stepOf(Direction d) {
    switch (d) {
    case Direction::Left:
        return {-1, 0};
    case Direction::Right:
        return {1, 0};
    case Direction::Up:
        return {0, -1};
    case Direction::Down:
        return {0, 1};
    case Direction::None:
        break;
    }
    return {0, 0};
}

/// Where a ray meets the plane z = `z`; the ray's origin when it runs along the plane.
glm::vec3 onPlaneZ(const engine::Ray& ray, float z) {
    if (std::abs(ray.direction.z) < 1e-6f) {
        return ray.origin;
    }
    return ray.origin + ray.direction * ((z - ray.origin.z) / ray.direction.z);
}

} // namespace

void Mcr::update() {
    const engine::Input& in = app().input();
    // Keys typed into a focused input field are the field's.
    if (!in.actions().empty() && !app().ui().keysTakenThisFrame()) {
        for (const engine::ActionEvent& a : in.actions()) {
            handleAction(a);
        }
    }
    // After the actions, so that a key's tap shows its number in the same frame.
    showCues();
    // A controller's clear-or-back button clears a trace, and only while a clear would.
    app().input().setClearable(playing() && cmgr->isPlay && !cmgr->isModal && !pos_x.empty());
}

bool Mcr::playing() const {
    return cmgr != nullptr && cmgr->loaded && cmgr->tfld != nullptr && !cmgr->run.ended &&
           !cmgr->run.leaving && !cmgr->run.saveAsked && !cmgr->run.rewriteAsked;
}

void Mcr::handleAction(const engine::ActionEvent& a) {
    // The back action is the screen's back control's (BackKey), whatever else is up.
    if (a.action == Action::Back || !playing()) {
        return;
    }
    // Paused, the pause panel offers only the way on (and back).
    if (!cmgr->isPlay) {
        if (a.action == Action::Pause) {
            cmgr->play_pause();
        }
        return;
    }
    // A dialog, or a zoom control held down, has the input.
    if (cmgr->isModal) {
        return;
    }
    showFocusRing();
    switch (a.action) {
    case Action::FocusMove:
        moveFocus(a.direction);
        break;
    case Action::Turn:
        turnFocused(a.direction);
        break;
    case Action::Tap:
        tapFocused();
        break;
    case Action::Confirm:
        cmgr->enter_btn();
        break;
    case Action::Clear:
        if (!isRot) {
            wDeselect();
        }
        break;
    case Action::Hint:
        // Without hints the match shows no hint control.
        if (cmgr->gs.allow_hints) {
            cmgr->hint_on();
        }
        break;
    case Action::Pause:
        cmgr->play_pause();
        return;
    case Action::ZoomIn:
    case Action::ZoomOut:
        cmgr->zoomSteps(a.action == Action::ZoomIn, kKeyZoomSteps);
        break;
    case Action::ZoomHome:
        cmgr->viewCentrify();
        break;
    case Action::Back:
    case Action::FocusNext:
    case Action::FocusPrevious:
    case Action::ScrollPage:
        return; // the screen's controls' (KeyFocus)
    }
    followFocus();
}

void Mcr::moveFocus(Direction direction) {
    const GameState* gs = state();
    if (gs == nullptr || gs->sz <= 0) {
        return;
    }
    const glm::ivec2 step = stepOf(direction);
    focus = {wrapIndex(focus.x + step.x, gs->sz), wrapIndex(focus.y + step.y, gs->sz)};
    placeFocusRing();
}

void Mcr::tapFocused() {
    // The same refusals as a press on the die.
    if (isRot || isMove || cmgr->isModal) {
        return;
    }
    engine::GameObject* d = die(focus);
    if (d == nullptr || !hasDieParts(*d)) {
        return;
    }
    playClick();
    tapDie(*d);
}

void Mcr::turnFocused(Direction direction) {
    if (isRot || isMove || cmgr->isModal || direction == Direction::None) {
        return;
    }
    engine::GameObject* d = die(focus);
    if (d == nullptr || !hasDieParts(*d)) {
        return;
    }
    // As a press in the band of that turn: the die is taken, its roles read and the back
    // letter made ready before it moves.
    isRot = true;
    tcur = d->weak();
    chFace(*d);
    isHor = direction == Direction::Left || direction == Direction::Right;
    applyBackLetterRule(*d, focus, !isHor);
    startTask(keyTurn(d->weak(), direction));
}

engine::Task Mcr::keyTurn(engine::WeakObject weak, Direction direction) {
    const std::uint64_t gesture = ++gesture_;
    startTask(zoomInOut(weak, gesture));
    dir = keyTurnSwipe(direction);
    DieKeyTurn t;
    t.die = weak;
    t.roles = roles;
    t.direction = direction;
    t.active = &isRot;
    // A zoom or a panel that took over meanwhile keeps the cube frozen.
    t.interrupted = [this]() { return isMove; };
    t.onSettled = [this](engine::GameObject&) {
        wDeselect();
        LightItUp();
    };
    co_await runDieKeyTurn(std::move(t));
}

void Mcr::showFocusRing() {
    if (focusShown) {
        return;
    }
    focusShown = true;
    if (cmgr == nullptr || cmgr->tfld == nullptr) {
        return;
    }
    engine::GameObject* ring = app().screens().instantiate("Prefabs/focus_ring", cmgr->tfld);
    if (ring == nullptr) {
        app().log().warning("Mcr: no prefab \"Prefabs/focus_ring\"; the focus is not shown");
        return;
    }
    focusRing_ = ring->weak();
    placeFocusRing();
}

void Mcr::placeFocusRing() {
    auto ring = focusRing_.lock();
    engine::GameObject* d = die(focus);
    if (!ring || ring->destroyed() || d == nullptr || cmgr == nullptr || cmgr->tfld == nullptr) {
        return;
    }
    // In the field's own frame, so the ring scales and scrolls with the field.
    const glm::vec3 local = cmgr->tfld->inverseTransformPoint(d->transform().position());
    ring->transform().setLocalPosition(local - glm::vec3(0.0f, 0.0f, kRingLift));
}

void Mcr::followFocus() {
    engine::GameObject* d = die(focus);
    if (cam == nullptr || d == nullptr || cmgr == nullptr || cmgr->tfld == nullptr) {
        return;
    }
    // The die's front square, from its centre out by half a die of the field's scale.
    const glm::vec3 c = d->transform().position();
    const float half = 0.5f * kDieSize * cmgr->tfld->localScale().x;
    const glm::vec3 lo = cam->worldToViewportPoint(c - glm::vec3(half, half, half));
    const glm::vec3 hi = cam->worldToViewportPoint(c + glm::vec3(half, half, -half));
    const glm::vec3 mid = cam->worldToViewportPoint(c);
    if (mid.z <= 0.0f) {
        return; // behind the camera: no field to follow
    }
    glm::vec2 target{mid.x, mid.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float low = std::min(lo[axis], hi[axis]);
        const float high = std::max(lo[axis], hi[axis]);
        if (high - low > 1.0f - 2.0f * kFollowMargin) {
            target[axis] = 0.5f;
        } else if (low < kFollowMargin) {
            target[axis] += kFollowMargin - low;
        } else if (high > 1.0f - kFollowMargin) {
            target[axis] -= high - (1.0f - kFollowMargin);
        }
    }
    if (target == glm::vec2(mid.x, mid.y)) {
        return;
    }
    const glm::vec3 to = onPlaneZ(cam->viewportPointToRay(target), c.z);
    const glm::vec3 from = onPlaneZ(cam->viewportPointToRay({mid.x, mid.y}), c.z);
    cmgr->tfld->setPosition(cmgr->tfld->position() + glm::vec3(to.x - from.x, to.y - from.y, 0));
}

} // namespace lexidice
