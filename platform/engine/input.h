// Input: the pointer (mouse or finger), keys, typed text and the player's actions of the
// current frame. Backends (window, headless driver, tests) feed it before the frame runs; a
// key press becomes its action through the key map (key_map.h) here, so every backend's keys
// act alike.
#pragma once

#include "engine/action.h"
#include "engine/key.h"

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Input {
public:
    /// Pixels per axis unit of the pointer-delta axes: a 100-pixel drag gives 10.
    static constexpr float kPixelsPerAxisUnit = 10.0f;

    // Feeding (backends).
    void setPointer(const glm::vec2& pixels, bool held);
    /// A key press (`repeat`: the key's auto-repeat while held). Adds the key's action, if any.
    void pressKey(Key key, bool shift = false, bool repeat = false);
    /// An action asked for without a key (the driver, a controller).
    void addAction(const ActionEvent& action) { actions_.push_back(action); }
    /// Hands the frame's actions over (the UI's keyboard focus takes those it uses and gives
    /// the rest back with addAction).
    std::vector<ActionEvent> takeActions() { return std::exchange(actions_, {}); }
    /// A controller's clear-or-back button: a clear while there is something to clear
    /// (setClearable), else back.
    void pressClearOrBack();
    void addText(const std::string& utf8) { text_ += utf8; }
    /// A turn of the mouse wheel in notches: positive away from the player.
    void addWheel(float notches) { wheel_ += notches; }
    void setScreenSize(int width, int height) { width_ = width, height_ = height; }
    /// Ends the frame: down/up edges and per-frame deltas start again from zero.
    void endFrame();

    // Game code.
    /// Whether a clear would clear something now (a traced word). Said every frame while it
    /// holds; it lapses at the end of the frame after the last frame that said so, so that the
    /// next frame's events still see the state the player saw.
    void setClearable(bool on) { clearable_ = on, clearableSaid_ = true; }

    // Reading (game code).
    /// Pointer position in pixels, origin at the lower left.
    glm::vec2 pointer() const { return pointer_; }
    bool held() const { return held_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    /// Pointer movement of this frame in axis units ("Mouse X", "Mouse Y").
    float axis(std::string_view name) const;
    glm::vec2 pointerDelta() const { return delta_; }
    bool keyDown(Key key) const { return keysDown_.count(key) > 0; }
    const std::string& text() const { return text_; }
    /// The frame's actions, in the order they were asked for.
    const std::vector<ActionEvent>& actions() const { return actions_; }
    bool hasAction(Action action) const;
    /// The wheel's turn in this frame, in notches (positive away from the player).
    float wheel() const { return wheel_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

private:
    glm::vec2 pointer_{0.0f};
    glm::vec2 delta_{0.0f};
    float wheel_ = 0.0f;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool hasPointer_ = false;
    bool clearable_ = false;
    bool clearableSaid_ = false;
    std::set<Key> keysDown_;
    std::vector<ActionEvent> actions_;
    std::string text_;
    int width_ = 1280;
    int height_ = 720;
};

} // namespace engine
