/*
 * Opens an SDL window with a current OpenGL context and turns SDL's event queue into calls on the
 * App and its input. Once per pump the queue is drained through the dispatcher, which offers each
 * event to the game pads first and sorts the rest by type. Mouse and finger events meet in one
 * conversion to the engine's pixels, so both move the same pointer. The left button's state is
 * kept between events, because motion has to say whether the pointer is held.
 */
#include "window.h"

#include "engine/app.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace render {

namespace {

// Maps by the character the keyboard layout gives, not by the key's physical place. Several codes
// may share one engine key, and an unlisted key becomes Other, so its press still reaches the
// input.
engine::Key keyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back key is the same request
        return engine::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Enter;
    case SDLK_BACKSPACE:
        return engine::Key::Backspace;
    case SDLK_DELETE:
        return engine::Key::Delete;
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_HOME:
        return engine::Key::Home;
    case SDLK_END:
        return engine::Key::End;
    case SDLK_TAB:
        return engine::Key::Tab;
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_w:
        return engine::Key::W;
    case SDLK_a:
        return engine::Key::A;
    case SDLK_s:
        return engine::Key::S;
    case SDLK_d:
        return engine::Key::D;
    case SDLK_h:
        return engine::Key::H;
    case SDLK_p:
        return engine::Key::P;
    // "+" is Shift and "=" on many layouts: the key itself zooms, with or without Shift.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return engine::Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return engine::Key::Minus;
    case SDLK_0:
    case SDLK_KP_0:
        return engine::Key::Zero;
    case SDLK_PAGEUP:
        return engine::Key::PageUp;
    case SDLK_PAGEDOWN:
        return engine::Key::PageDown;
    default:
        return engine::Key::Other;
    }
}

} // namespace

// Acquires subsystem, window, context and pads in that order. Once the Window object exists, an
// early return destroys it, and its destructor undoes just the steps that succeeded.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    // The SDL error text is read while the return value is built, before the half-made Window is
    // destroyed and its cleanup calls can replace that text.
    auto fail = [error](const std::string& what) -> std::unique_ptr<Window> {
        if (error != nullptr) {
            *error = what + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail("cannot open the display");
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Everything is drawn into our own framebuffers; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // With these hints off, SDL makes no mouse events from touches nor touches from the mouse.
    // Otherwise one tap would reach the dispatcher twice, as a finger and as a button.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    // From here the destructor is responsible for the matching SDL_QuitSubSystem; a failed
    // initialisation above returns before any Window exists and so has nothing to undo.
    std::unique_ptr<Window> window(new Window());
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window->window_ == nullptr) {
        return fail("cannot open a window");
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        return fail("cannot create an OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // The version is ten times the major number plus the minor, so 3.3 reads as 33. The query
    // needs the context made current just above. SDL reported no failure here, hence the message
    // without its error text.
    if (epoxy_gl_version() < 33) {
        if (error != nullptr) {
            *error = "OpenGL 3.3 is not available";
        }
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    window->setVsync(options.vsync);
    SDL_StartTextInput();
    window->pads_ = std::make_unique<GamePads>();
    return window;
}

// Releases in the reverse order of opening. The pads are reset by hand because members are
// destroyed after this body, when the subsystems would already be shut down.
Window::~Window() {
    pads_.reset();
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// An interval of -1 asks for adaptive sync and returns 0 when accepted; if refused, the call falls
// back to plain sync with 1. Switching off skips the first attempt and sets 0.
void Window::setVsync(bool on) {
    // Adaptive sync first where asked for; some drivers refuse it.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) {
        return;
    }
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::pumpEvents(engine::App& app, double seconds) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        dispatch(app, event);
    }
    if (pads_) {
        // Stepped once after the queue is empty, so the repeats of a held move work from the
        // latest controller state.
        pads_->step(seconds, app.input());
    }
    // The size is read anew on each pump, so a resize or a move to a screen of another density
    // needs no event case of its own.
    const glm::ivec2 size = drawableSize();
    app.input().setScreenSize(size.x, size.y);
}

// Flips y in window points first, then scales to drawable pixels. In a 1280x720 window with a
// 2560x1440 drawable the factors are 2, and the point (100, 20) becomes (200, 1400).
void Window::pointerAt(engine::App& app, float x, float y, bool held) const {
    // SDL counts window points from the top left; the engine counts drawable
    // pixels from the bottom left.
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 size = drawableSize();
    // A window size of zero is replaced by 1 in the divisor, so the factors stay finite.
    const float sx = static_cast<float>(size.x) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(size.y) / static_cast<float>(wh > 0 ? wh : 1);
    app.input().setPointer({x * sx, (static_cast<float>(wh) - y) * sy}, held);
}

void Window::dispatch(engine::App& app, const SDL_Event& event) {
    // An event the pads report as handled stops here and does not reach the cases below.
    if (pads_ && pads_->handle(event, app.input())) {
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        app.requestQuit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            app.requestQuit();
        }
        break;
    case SDL_MOUSEMOTION:
        pointerAt(app, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                  mouseHeld_);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // Stored before the pointer is sent, so later motion events carry the same held state
            // until the left button is released. Other buttons leave it alone.
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            pointerAt(app, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                      mouseHeld_);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch coordinates are 0..1 of the window.
        int ww = 1;
        int wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // The fractions are scaled to window points because pointerAt expects those: 0.5 across a
        // 1280-point window gives 640. Lifting the finger sends a last position with held false.
        pointerAt(app, event.tfinger.x * static_cast<float>(ww),
                  event.tfinger.y * static_cast<float>(wh), event.type != SDL_FINGERUP);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Some systems report a natural-scrolling wheel flipped; the engine counts a turn away
        // from the player as positive whatever the setting.
        const float notches = static_cast<float>(event.wheel.y);
        app.input().addWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        break;
    }
    case SDL_TEXTINPUT:
        app.input().addText(event.text.text);
        break;
    case SDL_KEYDOWN:
        // Either Shift key counts. Auto-repeated presses are passed on too, marked by the last
        // argument, so the input can tell them from a first press.
        app.input().pressKey(keyOf(event.key.keysym.sym), (event.key.keysym.mod & KMOD_SHIFT) != 0,
                             event.key.repeat != 0);
        break;
    default:
        break;
    }
}

} // namespace render
