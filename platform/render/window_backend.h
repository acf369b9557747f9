// WindowBackend: the window, its renderer and the platform services wired to
// one App. While it lives, App::frame draws into the window; stepFrame() is one
// displayed frame (events, the App's frame, present).
#pragma once

#include "renderer.h"
#include "window.h"
#include "window_options.h"

#include <memory>
#include <string>

namespace engine {
class App;
}

namespace render {

class WindowBackend {
public:
    /// Opens the window; null with `error` set when there is no display or GL 3.3.
    static std::unique_ptr<WindowBackend> open(engine::App& app, const WindowOptions& options,
                                               std::string* error);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    /// Pumps events, runs one App frame of `seconds` and shows it.
    void stepFrame(double seconds);
    /// Writes the last drawn frame; empty on success, else why not (the driver's contract).
    std::string screenshot(const std::string& file) const;

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

private:
    WindowBackend(engine::App& app, std::unique_ptr<Window> window);

    engine::App& app_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace render
