// AsyncLoad: the handle of a requested screen change. A background load builds
// the new screen over several frames while the current one keeps running; any
// load replaces the current screen only at the frame's safe point.
#pragma once

#include <string>

namespace engine {

class AsyncLoad {
public:
    explicit AsyncLoad(std::string screen) : screen_(std::move(screen)) {}

    const std::string& screen() const { return screen_; }
    /// 0 to 1. A background load stops at 0.9 once built, until it may activate;
    /// 1 means the new screen is the current one.
    float progress() const { return progress_; }
    /// The load has ended: the screen is active, or it failed (see error()).
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    /// Why the load failed or was given up; empty while it runs and on success.
    const std::string& error() const { return error_; }

    /// While false, a built screen waits (progress 0.9) instead of replacing the current one.
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class Screens;

    std::string screen_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    std::string error_;
};

} // namespace engine
