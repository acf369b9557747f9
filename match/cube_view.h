// CubeView: what the match controller asks of the letter dice of its screen. The cube layer's
// Mcr (on "Main Camera") implements it; the controller finds it there by this type and never
// names the cube layer. A screen without dice gets a detached view that keeps the two freeze
// flags and does nothing else, so the controller (and its tests) run without one.
#pragma once

#include "engine/game_object.h"

#include <cstdint>
#include <vector>

namespace lexidice {

class CubeView {
public:
    virtual ~CubeView() = default;

    /// Clears the selection and its lights.
    virtual void wDeselect() = 0;
    /// Lights every found word whose dice all show its letters in front.
    virtual void LightItUp() = 0;
    /// Turns die (x, y) from its initial pose so that `face` (1–6) is in front.
    virtual void RandRot(int x, int y, int face) = 0;
    /// Whether the dice are frozen: a gesture runs, or the controller froze them.
    virtual bool rotLocked() const = 0;
    virtual void setRot(bool on) = 0;
    /// Whether the field is zoomed or a modal panel is up.
    virtual bool moveLocked() const = 0;
    virtual void setMove(bool on) = 0;
    /// The light range of a lit die; the zoom keeps it in step with the view.
    virtual void setLightRangeAdj(float range) = 0;
    /// The traced cells, columns and rows, in letter order.
    virtual std::vector<std::int16_t> tracedX() const = 0;
    virtual std::vector<std::int16_t> tracedY() const = 0;
};

/// The view of a screen without dice.
class DetachedCubeView final : public CubeView {
public:
    void wDeselect() override {}
    void LightItUp() override {}
    void RandRot(int, int, int) override {}
    bool rotLocked() const override { return rot_; }
    void setRot(bool on) override { rot_ = on; }
    bool moveLocked() const override { return move_; }
    void setMove(bool on) override { move_ = on; }
    void setLightRangeAdj(float) override {}
    std::vector<std::int16_t> tracedX() const override { return {}; }
    std::vector<std::int16_t> tracedY() const override { return {}; }

private:
    bool rot_ = false;
    bool move_ = false;
};

/// The controller's handle on its cube view: the one on the bound object while that object
/// and its view exist, else the detached view. A copy (a cloned controller) starts unbound.
class CubeViewSlot {
public:
    CubeViewSlot() = default;
    CubeViewSlot(const CubeViewSlot&) {}
    CubeViewSlot& operator=(const CubeViewSlot&) { return *this; }

    /// Binds the view on `owner`; an object without one leaves the slot detached.
    void bind(engine::GameObject* owner) {
        owner_ = owner != nullptr ? owner->weak() : engine::WeakObject{};
    }
    bool bound() const { return current() != &detached_; }

    CubeView* operator->() const { return current(); }
    CubeView& operator*() const { return *current(); }

private:
    CubeView* current() const {
        const auto owner = owner_.lock();
        CubeView* view = owner != nullptr ? owner->getComponent<CubeView>() : nullptr;
        return view != nullptr ? view : &detached_;
    }

    engine::WeakObject owner_;
    mutable DetachedCubeView detached_;
};

} // namespace lexidice
