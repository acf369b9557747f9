// Face tracking of the letter dice: the face roles, the back-letter turn and the starting turn
// of a new die.
#include "cube/die_parts.h"
#include "cube/die_turns.h"
#include "cube/mcr.h"
#include "engine/app.h"
#include "match/cmgr.h"

namespace lexidice {

namespace {

const glm::vec3 kWorldRight{1, 0, 0};
const glm::vec3 kWorldUp{0, 1, 0};

/// The pose a die is made in, and the poses that bring each face to the front from it.
const glm::vec3 kInitialPose{0, -270, 90};

struct StartTurn {
    bool vertical;       ///< a turn about the x axis (else about the y axis)
    float letterDegrees; ///< counter-turn of the two axis letters
    glm::vec3 pose;      ///< the die's new local Euler angles
};

const StartTurn kStartTurns[7] = {
    {false, 0, kInitialPose},                            // unused
    {true, 90, {0, 90, 0}},                              // top to front
    {false, 0, kInitialPose},                            // already in front
    {true, -90, {0, 90, 180}},                           // bottom to front
    {false, 180, {0, 270, 90}}, {false, 90, {0, 0, 90}}, // left to front
    {false, -90, {0, 180, 90}},                          // right to front
};

} // namespace

void Mcr::chFace(engine::GameObject& d) {
    roles = faceRolesOf(d.transform().rotation());
}

char Mcr::frontLetter(engine::GameObject& d) {
    chFace(d);
    return faceLetter(d, roles.fface);
}

void Mcr::applyBackLetterRule(engine::GameObject& d, Cell cell, bool vertical) {
    GameState* gs = state();
    if (gs == nullptr || !gs->isBack || cell.y >= static_cast<int>(gs->isBack->extent(0)) ||
        cell.x >= static_cast<int>(gs->isBack->extent(1))) {
        return;
    }
    chFace(d);
    (*gs->isBack)(cell.y, cell.x) =
        applyBackLetterTurn(d, roles.bface, (*gs->isBack)(cell.y, cell.x), vertical);
}

void Mcr::RandRot(int x, int y, int face) {
    if (face < 1 || face > 6) {
        return;
    }
    engine::GameObject* d = die({x, y});
    if (d == nullptr) {
        app().log().warningf("RandRot: no die c{}_{}", y, x);
        return;
    }
    chFace(*d);
    if (face == 2) {
        return;
    }
    const StartTurn& turn = kStartTurns[face];
    applyBackLetterRule(*d, {x, y}, turn.vertical);
    // The axis letters are the ones of the initial pose, taken before the die moves.
    chFace(*d);
    const int a = turn.vertical ? roles.lface : roles.tface;
    const int b = turn.vertical ? roles.rface : roles.dface;
    const glm::vec3 axis = turn.vertical ? kWorldRight : kWorldUp;
    for (int letter : {a, b}) {
        if (engine::Transform* t = dieFace(*d, letter)) {
            t->rotate(axis, turn.letterDegrees, engine::Space::World);
        }
    }
    d->transform().setLocalEulerAngles(turn.pose);
}

} // namespace lexidice
