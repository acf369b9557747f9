// UiSystem: lays out the rectangle transforms and routes the pointer to UI elements.
#pragma once

namespace engine {

class App;

class UiSystem {
public:
    explicit UiSystem(App& app) : app_(app) {}
    /// Pointer events to the element under the pointer; runs before update.
    void processInput() {}
    /// Lays out every rectangle against the current screen size; runs before drawing.
    void layout() {}

private:
    App& app_;
};

} // namespace engine
