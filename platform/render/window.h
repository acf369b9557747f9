// Window: the SDL2 window with its OpenGL 3.3 core context, and the translation
// of SDL's events into the engine's Input (pointer with the origin at the lower
// left, keys, typed text, game controllers' actions, window size) and quit requests.
#pragma once

#include "game_pads.h"
#include "window_options.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {
class App;
}

namespace render {

class Window {
public:
    /// Opens the window and makes its GL context current; null with `error` set
    /// when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feeds every pending event to the App's input; a close request calls requestQuit.
    /// `seconds`: the coming frame's length, for the repeats of a controller's held move.
    void pumpEvents(engine::App& app, double seconds = 0.0);
    /// The drawable size in pixels (differs from the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    void swap();
    void setVsync(bool on);
    SDL_Window* sdlWindow() const { return window_; }
    GamePads& gamePads() { return *pads_; }

private:
    Window() = default;
    void dispatch(engine::App& app, const SDL_Event& event);
    void pointerAt(engine::App& app, float x, float y, bool held) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GamePads> pads_;
    bool mouseHeld_ = false;
};

} // namespace render
