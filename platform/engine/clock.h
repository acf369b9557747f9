// Clock: frame and fixed-step time of one App. The frame loop advances it by
// the measured frame time (window) or by 1/60 s (headless, virtual clock).
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    /// A frame longer than this (a stall, a debugger stop) counts as this long.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    /// Game time in seconds since start; inside a fixed step, the fixed step's time.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    /// Frame time in seconds; inside a fixed step, the fixed step's length.
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
    double fixedTime() const { return fixedTime_; }
    double unscaledTime() const { return unscaledTime_; }
    /// Seconds since the current screen was loaded.
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Starts a frame that lasted `seconds`.
    void beginFrame(double seconds);
    /// True while another fixed step is owed; advances fixed time when so.
    bool nextFixedStep();
    void endFixedSteps() { inFixedStep_ = false; }
    void markLevelLoad() { levelLoadTime_ = time_; }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double deltaTime_ = 0.0;
    double fixedTime_ = 0.0;
    double levelLoadTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace engine
