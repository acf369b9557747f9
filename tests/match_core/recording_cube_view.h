// A cube view that counts what the match controller asks of it and traces the cells it is
// given, for judging tests that need no dice.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "match/cmgr.h"
#include "match/cube_view.h"

#include <cstdint>
#include <vector>

namespace match_test {

class RecordingCubeView : public engine::ComponentOf<RecordingCubeView>, public lexidice::CubeView {
public:
    static constexpr const char* kTypeName = "RecordingCubeView";

    void wDeselect() override { ++deselects; }
    void LightItUp() override { ++lightUps; }
    void RandRot(int, int, int) override {}
    bool rotLocked() const override { return rot; }
    void setRot(bool on) override { rot = on; }
    bool moveLocked() const override { return move; }
    void setMove(bool on) override { move = on; }
    void setLightRangeAdj(float) override {}
    std::vector<std::int16_t> tracedX() const override { return x; }
    std::vector<std::int16_t> tracedY() const override { return y; }

    /// Puts a view on a new object and binds the controller to it.
    static RecordingCubeView& bindTo(lexidice::Cmgr& cmgr) {
        engine::GameObject& o = cmgr.app().world().create("recording cube view");
        auto& view = o.addComponent<RecordingCubeView>();
        cmgr.mcr.bind(&o);
        return view;
    }

    int deselects = 0;
    int lightUps = 0;
    bool rot = false;
    bool move = false;
    std::vector<std::int16_t> x, y;
};

/// Traces `w` as the cube view would, letter by letter.
inline void trace(lexidice::Cmgr& cmgr, const std::string& w) {
    cmgr.startTrace(w.at(0));
    for (std::size_t i = 1; i < w.size(); ++i) {
        cmgr.extendTrace(w[i]);
    }
}

} // namespace match_test
