// GamePads: game controllers through SDL's game-controller interface, turned into the engine's
// actions. Controllers plugged in before or during the run are opened as SDL announces them
// and closed when they go. The d-pad and the left stick move the focus (the stick past a dead
// zone), repeating while held; the shoulder buttons turn the focused die left and right and the
// right stick turns it any way, once per push; A taps, X confirms, B clears a trace or goes
// back, Back (Select) goes back, Y asks for a hint and Start pauses.
#pragma once

#include "engine/action.h"

#include <cstdint>
#include <map>

struct _SDL_GameController;
union SDL_Event;

namespace engine {
class Input;
}

namespace render {

class GamePads {
public:
    /// A stick counts as pushed past this part of its travel, and as let go below the second
    /// (the gap keeps a stick held near the edge from flickering).
    static constexpr float kPushed = 0.5f;
    static constexpr float kLetGo = 0.35f;
    /// A held move repeats after this long, then at this interval, in seconds.
    static constexpr double kRepeatDelay = 0.35;
    static constexpr double kRepeatInterval = 0.12;

    GamePads();
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    /// Acts on a controller event (device added or removed, button, axis); false for any
    /// other event.
    bool handle(const SDL_Event& event, engine::Input& input);
    /// Repeats the held moves; once a frame, with the frame's length in seconds.
    void step(double seconds, engine::Input& input);
    /// The controllers open now.
    int connected() const { return static_cast<int>(open_.size()); }

private:
    /// One controller's held directions. A move's repeat clock runs while its direction holds.
    struct Pad {
        engine::Direction dpad = engine::Direction::None;
        engine::Direction leftStick = engine::Direction::None;
        engine::Direction rightStick = engine::Direction::None;
        float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
        double untilRepeat = 0;
    };

    void opened(int deviceIndex);
    void closed(std::int32_t instance);
    void button(Pad& pad, std::uint8_t button, bool down, engine::Input& input);
    void axis(Pad& pad, std::uint8_t axis, std::int16_t value, engine::Input& input);
    static void startMove(Pad& pad, engine::Input& input);

    bool initialised_ = false;
    std::map<std::int32_t, _SDL_GameController*> open_;
    /// Held state by instance id; an event from a controller not opened (yet) still counts.
    std::map<std::int32_t, Pad> pads_;
};

} // namespace render
