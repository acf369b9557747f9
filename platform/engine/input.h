// Input: the pointer (mouse or finger), keys and typed text of the current
// frame. Backends (window, headless driver, tests) feed it before the frame runs.
#pragma once

#include <glm/glm.hpp>
#include <set>
#include <string>

namespace engine {

enum class Key { Escape, Enter, Backspace, Delete, Left, Right, Home, End, Tab, Space, Other };

class Input {
public:
    /// Pixels per axis unit of the pointer-delta axes: a 100-pixel drag gives 10.
    static constexpr float kPixelsPerAxisUnit = 10.0f;

    // Feeding (backends).
    void setPointer(const glm::vec2& pixels, bool held);
    void pressKey(Key key) { keysDown_.insert(key); }
    void addText(const std::string& utf8) { text_ += utf8; }
    /// A turn of the mouse wheel in notches: positive away from the player.
    void addWheel(float notches) { wheel_ += notches; }
    void setScreenSize(int width, int height) { width_ = width, height_ = height; }
    /// Ends the frame: down/up edges and per-frame deltas start again from zero.
    void endFrame();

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
    std::set<Key> keysDown_;
    std::string text_;
    int width_ = 1280;
    int height_ = 720;
};

} // namespace engine
