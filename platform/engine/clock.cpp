#include "clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double seconds) {
    deltaTime_ = std::clamp(seconds, 0.0, kMaxDeltaTime);
    time_ += deltaTime_;
    unscaledTime_ += deltaTime_;
    ++frameCount_;
}

bool Clock::nextFixedStep() {
    // A small tolerance keeps 1/60 s frames from drifting into a missing step.
    if (fixedTime_ + kFixedDeltaTime <= time_ + 1e-9) {
        fixedTime_ += kFixedDeltaTime;
        inFixedStep_ = true;
        return true;
    }
    inFixedStep_ = false;
    return false;
}

} // namespace engine
