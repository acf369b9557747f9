// Screens: loads a screen file by name, replacing the current screen's objects
// and keeping the persistent ones.
#pragma once

#include <string>

namespace engine {

class App;

class Screens {
public:
    explicit Screens(App& app) : app_(app) {}
    /// Runs at the start of a frame (background loads make progress here).
    void beforeFrame() {}
    /// Runs after the end-of-frame waits: a requested screen change happens here.
    void afterFrame() {}
    const std::string& current() const { return current_; }

private:
    App& app_;
    std::string current_;
};

} // namespace engine
