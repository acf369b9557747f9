// The press–drag–release gesture of a die, shared by the letter dice and the menu die: the die
// follows the finger about the axis the press chose, and the release is read as a tap (the
// pose is put back), a flick (the die spins on, slowing) or a slow or long press (it snaps to
// the nearest quarter turn). What a die does with a tap or a settled turn is its own.
#pragma once

#include "cube/face_roles.h"
#include "engine/game_object.h"
#include "engine/task.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {
class Transform;
} // namespace engine

namespace lexidice {

/// One gesture on one die. The pointers name fields of the component that owns the task, which
/// outlive it.
struct DieGesture {
    /// The pressed die: it spins and snaps after the release.
    engine::WeakObject die;
    /// What turns under the finger and is put back by a tap; null: the pressed die.
    engine::Transform* follower = nullptr;
    /// The die's roles at the press: the gesture keeps them, so that a face-role update made
    /// elsewhere meanwhile does not change which letters it counter-turns.
    FaceRoles roles;
    /// Turns about the vertical axis (else about the horizontal one).
    bool horizontal = false;
    /// Degrees of turn per unit of the pointer-delta axes.
    float dragDegrees = 0.0f;

    /// Set while the gesture runs; cleared when it ends, except when `interrupted` ends it.
    bool* active = nullptr;
    /// The press's time (unscaled seconds) and pointer, written at the start.
    double* pressTime = nullptr;
    glm::vec2* pressPoint = nullptr;
    /// The direction of the last swipe, (±1, 0) or (0, ±1): kept when a release did not move
    /// along the gesture's axis.
    glm::vec2* lastDir = nullptr;

    /// Checked on each held step; true ends the gesture where the die stands, without a snap,
    /// and leaves `active` set for whoever interrupted it to clear. Unset: never.
    std::function<bool()> interrupted;
    /// A tap, after the pose is put back.
    std::function<void(engine::GameObject& die)> onTap;
    /// The turn has settled on a quarter turn.
    std::function<void(engine::GameObject& die)> onSnapped;
};

/// Runs the gesture from the press until the die rests; start it in the step that saw the press.
engine::Task runDieGesture(DieGesture gesture);

} // namespace lexidice
