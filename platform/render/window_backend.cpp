/*
 * Joins a window and a renderer to one App for as long as the backend lives. Construction gives
 * the App its screen size, device hooks, renderer name and a draw callback; destruction takes the
 * hooks and the callback back before the renderer and window go. Each displayed frame runs events,
 * the App's frame, presentation and the buffer swap, in that order.
 */
#include "window_backend.h"

#include "engine/app.h"
#include "engine/services.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace render {

namespace {

// The hooks capture nothing and call SDL directly, so they hold no reference to the backend.
engine::DeviceHooks sdlDeviceHooks() {
    engine::DeviceHooks hooks;
    hooks.openURL = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    hooks.setScreenSleep = [](bool allowed) {
        if (allowed) {
            SDL_EnableScreenSaver();
        } else {
            SDL_DisableScreenSaver();
        }
    };
    hooks.setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
    // An empty optional means the clipboard holds no text; a failed read after that check yields
    // an empty string instead.
    hooks.getClipboard = []() -> std::optional<std::string> {
        if (SDL_HasClipboardText() == SDL_FALSE) {
            return std::nullopt;
        }
        char* text = SDL_GetClipboardText();
        std::string copy = text != nullptr ? text : "";
        // SDL hands over ownership of the clipboard buffer, so it is freed here, after its
        // characters have been copied.
        SDL_free(text);
        return copy;
    };
    return hooks;
}

} // namespace

std::unique_ptr<WindowBackend> WindowBackend::open(engine::App& app, const WindowOptions& options,
                                                   std::string* error) {
    auto window = Window::open(options, error);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<WindowBackend>(new WindowBackend(app, std::move(window)));
}

// Members are initialised in their declared order, window before renderer, so the GL context is
// already current when the Renderer is built.
WindowBackend::WindowBackend(engine::App& app, std::unique_ptr<Window> window)
    : app_(app), window_(std::move(window)), renderer_(std::make_unique<Renderer>(app)) {
    const glm::ivec2 size = window_->drawableSize();
    app_.input().setScreenSize(size.x, size.y);
    app_.services().setDeviceHooks(sdlDeviceHooks());
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    app_.services().setRenderer(rendererName != nullptr ? rendererName : "");
    // The callback captures this and must not outlive the backend. It asks for the drawable size
    // at each draw, so it follows resizes.
    app_.setDrawer([this] { renderer_->drawFrame(window_->drawableSize()); });
}

// The callback is cleared first, so the App no longer holds a pointer to a renderer about to be
// destroyed.
WindowBackend::~WindowBackend() {
    app_.setDrawer({});
    app_.services().setDeviceHooks({});
    renderer_.reset(); // GL objects go while the context still exists
}

// Events come first so that this frame's logic already sees the newest input and screen size.
void WindowBackend::stepFrame(double seconds) {
    window_->pumpEvents(app_, seconds);
    app_.frame(seconds);
    renderer_->present(window_->drawableSize());
    window_->swap();
}

std::string WindowBackend::screenshot(const std::string& file) const {
    std::string error;
    return renderer_->writeScreenshot(file, &error) ? std::string() : error;
}

} // namespace render
