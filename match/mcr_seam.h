// McrSeam: what the match controller asks of the cube view (Mcr on "Main Camera").
// bindCubeView fills it from the screen's Mcr; without one the calls do nothing and the
// flags are kept here, so the controller runs (and tests run) without a cube view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lexidice {

class Cmgr;

struct McrSeam {
    std::function<void()> wDeselect = [] {};
    std::function<void()> LightItUp = [] {};
    /// Turns the die so that `face` (1–6) is in front.
    std::function<void(int x, int y, int face)> RandRot = [](int, int, int) {};
    std::function<bool()> isRot = [this] { return rot; };
    std::function<void(bool)> setRot = [this](bool on) { rot = on; };
    std::function<bool()> isMove = [this] { return move; };
    std::function<void(bool)> setMove = [this](bool on) { move = on; };
    std::function<void(float)> setLightRangeAdj = [this](float r) { light_range_adj = r; };
    /// The traced cells, columns and rows, in letter order.
    std::function<std::vector<std::int16_t>()> pos_x = [this] { return tracedX; };
    std::function<std::vector<std::int16_t>()> pos_y = [this] { return tracedY; };

    // Fallback state while no cube view is bound.
    bool rot = false;
    bool move = false;
    float light_range_adj = 4.0f;
    std::vector<std::int16_t> tracedX;
    std::vector<std::int16_t> tracedY;

    McrSeam() = default;
    // The lambdas point at this object: a copy (a cloned controller) starts unbound.
    McrSeam(const McrSeam&) : McrSeam() {}
    McrSeam& operator=(const McrSeam&) { return *this; }
};

/// Binds the seam to the Mcr of "Main Camera" when the screen has one.
void bindCubeView(Cmgr& cmgr);

} // namespace lexidice
