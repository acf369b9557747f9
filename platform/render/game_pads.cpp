#include "game_pads.h"

#include "engine/input.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::Action;
using engine::Direction;

/// The direction a stick at (x, y) points (each -1..1, y down): its stronger axis, once past
/// the dead zone; a stick already pointing keeps pointing until it comes back near the centre.
Direction stickDirection(float x, float y, Direction held) {
    const float ax = std::abs(x);
    const float ay = std::abs(y);
    const float threshold = held == Direction::None ? GamePads::kPushed : GamePads::kLetGo;
    if (std::max(ax, ay) < threshold) {
        return Direction::None;
    }
    if (ax >= ay) {
        return x < 0 ? Direction::Left : Direction::Right;
    }
    return y < 0 ? Direction::Up : Direction::Down;
}

Direction dpadDirection(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Direction::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Direction::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Direction::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Direction::Down;
    default:
        return Direction::None;
    }
}

float unitAxis(std::int16_t value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

GamePads::GamePads() {
    // Without the subsystem no controller is announced; the game plays on without one.
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GamePads::~GamePads() {
    for (auto& [instance, controller] : open_) {
        SDL_GameControllerClose(controller);
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool GamePads::handle(const SDL_Event& event, engine::Input& input) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        opened(event.cdevice.which); // a device index here
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        closed(event.cdevice.which); // an instance id here
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        button(pads_[event.cbutton.which], event.cbutton.button,
               event.type == SDL_CONTROLLERBUTTONDOWN, input);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        axis(pads_[event.caxis.which], event.caxis.axis, event.caxis.value, input);
        return true;
    default:
        return false;
    }
}

void GamePads::opened(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) != SDL_TRUE) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Present at start, a controller is announced once more by the subsystem: keep one handle.
    if (!open_.emplace(instance, controller).second) {
        SDL_GameControllerClose(controller);
    }
}

void GamePads::closed(std::int32_t instance) {
    if (auto it = open_.find(instance); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
    }
    // A move held on a controller pulled out stops with it.
    pads_.erase(instance);
}

void GamePads::button(Pad& pad, std::uint8_t button, bool down, engine::Input& input) {
    if (const Direction d = dpadDirection(button); d != Direction::None) {
        if (down) {
            pad.dpad = d;
            startMove(pad, input);
        } else if (pad.dpad == d) {
            pad.dpad = Direction::None;
            pad.untilRepeat = kRepeatDelay;
        }
        return;
    }
    if (!down) {
        return;
    }
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        input.addAction({Action::Tap});
        break;
    case SDL_CONTROLLER_BUTTON_B:
        input.pressClearOrBack();
        break;
    case SDL_CONTROLLER_BUTTON_BACK:
        // Back (Select on some pads) always leaves, even with a trace that B would clear.
        input.addAction({Action::Back});
        break;
    case SDL_CONTROLLER_BUTTON_X:
        input.addAction({Action::Confirm});
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        input.addAction({Action::Hint});
        break;
    case SDL_CONTROLLER_BUTTON_START:
        input.addAction({Action::Pause});
        break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        input.addAction({Action::Turn, Direction::Left});
        break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        input.addAction({Action::Turn, Direction::Right});
        break;
    default:
        break;
    }
}

void GamePads::axis(Pad& pad, std::uint8_t axis, std::int16_t value, engine::Input& input) {
    const float v = unitAxis(value);
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: {
        (axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.leftX : pad.leftY) = v;
        const Direction d = stickDirection(pad.leftX, pad.leftY, pad.leftStick);
        if (d == pad.leftStick) {
            return;
        }
        pad.leftStick = d;
        // The d-pad, while held, has the focus; the stick waits.
        if (d != Direction::None && pad.dpad == Direction::None) {
            startMove(pad, input);
        }
        return;
    }
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY: {
        (axis == SDL_CONTROLLER_AXIS_RIGHTX ? pad.rightX : pad.rightY) = v;
        const Direction d = stickDirection(pad.rightX, pad.rightY, pad.rightStick);
        // One turn per push: the stick comes back to the middle before it turns again.
        if (d != pad.rightStick && d != Direction::None && pad.rightStick == Direction::None) {
            input.addAction({Action::Turn, d});
        }
        if (d == Direction::None || pad.rightStick == Direction::None) {
            pad.rightStick = d;
        }
        return;
    }
    default:
        return;
    }
}

void GamePads::startMove(Pad& pad, engine::Input& input) {
    const Direction d = pad.dpad != Direction::None ? pad.dpad : pad.leftStick;
    input.addAction({Action::FocusMove, d});
    pad.untilRepeat = kRepeatDelay;
}

void GamePads::step(double seconds, engine::Input& input) {
    for (auto& [instance, pad] : pads_) {
        const Direction d = pad.dpad != Direction::None ? pad.dpad : pad.leftStick;
        if (d == Direction::None) {
            continue;
        }
        pad.untilRepeat -= seconds;
        // One move a frame at most: a long frame does not send the focus flying.
        if (pad.untilRepeat <= 0) {
            input.addAction({Action::FocusMove, d});
            pad.untilRepeat = std::max(pad.untilRepeat + kRepeatInterval, kRepeatInterval / 2);
        }
    }
}

} // namespace render
