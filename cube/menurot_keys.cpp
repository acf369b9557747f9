// The menu die from the player's actions: the arrows (and the turn keys) turn it a quarter turn
// as a swipe that way would, and tap or confirm opens the screen of the face in front.
#include "cube/die_key_turn.h"
#include "cube/die_turns.h"
#include "cube/menu_faces.h"
#include "cube/menurot.h"
#include "engine/app.h"
#include "engine/screens.h"
#include "engine/ui/ui_system.h"

#include <optional>
#include <string>
#include <utility>

namespace lexidice {

void Menurot::update() {
    const engine::Input& in = app().input();
    if (in.actions().empty() || app().ui().keysTakenThisFrame()) {
        return;
    }
    engine::GameObject& die = MC != nullptr ? MC->gameObject() : gameObject();
    for (const engine::ActionEvent& a : in.actions()) {
        // A gesture or a key turn under way has the die.
        if (isRot) {
            return;
        }
        switch (a.action) {
        case engine::Action::FocusMove:
        case engine::Action::Turn:
            keyTurn(die, a.direction);
            break;
        case engine::Action::Tap:
        case engine::Action::Confirm:
            chFace(die);
            if (const std::optional<MenuFace> face = menuFace(roles.fface)) {
                app().screens().load(std::string(face->screen));
            }
            return;
        default:
            break;
        }
    }
}

void Menurot::keyTurn(engine::GameObject& die, engine::Direction direction) {
    if (direction == engine::Direction::None) {
        return;
    }
    // As a press in the band of that turn: the caption goes, the die pulses, its roles are read
    // and its back letter made ready before it moves.
    isRot = true;
    startTask(mcRot(++gesture_));
    tcur = die.weak();
    isHor = direction == engine::Direction::Left || direction == engine::Direction::Right;
    chFace(die);
    isBack = applyBackLetterTurn(die, roles.bface, isBack, !isHor);
    dir = keyTurnSwipe(direction);
    DieKeyTurn t;
    t.die = die.weak();
    t.roles = roles;
    t.direction = direction;
    t.active = &isRot;
    t.onSettled = [this](engine::GameObject& d) {
        chFace(d);
        showCaption(roles.fface);
    };
    startTask(runDieKeyTurn(std::move(t)));
}

} // namespace lexidice
