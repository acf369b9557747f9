// HeadlessDriver: runs the game from JSON commands, one per line, printing one
// JSON result per line. Tests, CI smoke runs and players' scripts use it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
class GameObject;
} // namespace engine

namespace lexidice {

/// What the driver needs from the UI, the 3D scene and the game, supplied by
/// the layers that know them (see driver_hooks.cpp).
struct DriverHooks {
    /// The pixel (origin lower left) at the object's centre, as the player sees it.
    std::function<std::optional<glm::vec2>(engine::App&, engine::GameObject&)> screenPoint;
    /// The screen pixel of a world point seen by the main camera.
    std::function<std::optional<glm::vec2>(engine::App&, const glm::vec3&)> worldToScreen;
    /// The screen pixel of the point on the object's box face turned to the main camera, the
    /// given world units above the box's centre: where a player presses a die to turn it.
    std::function<std::optional<glm::vec2>(engine::App&, engine::GameObject&, float)> frontPoint;
    /// Clicks a control; returns an error text, empty on success.
    std::function<std::string(engine::App&, engine::GameObject&)> click;
    std::function<std::string(engine::App&, engine::GameObject&, double)> setSlider;
    std::function<std::string(engine::App&, engine::GameObject&, int)> setDropdown;
    std::function<std::string(engine::App&, engine::GameObject&, const std::string&)> typeText;
    /// Adds what the object's components show (text, colour, sprite, …) to a dump.
    std::function<void(engine::GameObject&, nlohmann::json&)> describe;
    /// The match state as JSON, or null when no match is loaded.
    std::function<nlohmann::json(engine::App&)> matchState;
    /// Confirms `word` as traced over the cells (x, y), as the confirm control would after the
    /// player traced it; error text, empty on success.
    std::function<std::string(engine::App&, const std::string&, const std::vector<std::int16_t>&,
                              const std::vector<std::int16_t>&)>
        confirmWord;
    /// Writes the last frame to a PNG; error text, empty on success.
    std::function<std::string(engine::App&, const std::string&)> screenshot;
    /// True while frames should keep to the wall clock (a network role: another process
    /// counts its seconds by the same clock, and messages arrive as they would in a window).
    std::function<bool(engine::App&)> realTime;
    /// Told after each frame its wall time in milliseconds (frame-time benchmarks).
    std::function<void(engine::App&, double)> frameTimed;
};

class HeadlessDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    HeadlessDriver(engine::App& app, DriverHooks hooks) : app_(app), hooks_(std::move(hooks)) {}

    /// Runs one command line; returns its result (always an object with "ok").
    nlohmann::json execute(const std::string& line);
    /// Runs every line of `in`, writing each result to `out`. Returns the exit
    /// code: 0, or 1 when `strict` and a command failed.
    int run(std::istream& in, std::ostream& out, bool strict);

    void frames(int n);

private:
    nlohmann::json dispatch(const nlohmann::json& command);
    nlohmann::json dump(engine::GameObject& object);
    nlohmann::json tree(engine::GameObject& object);
    engine::GameObject& object(const nlohmann::json& name);
    glm::vec2 screenPointOf(engine::GameObject& object);
    nlohmann::json drag(const glm::vec2& from, const glm::vec2& to, int steps);

    /// Waits until the wall clock has reached the frame's time when realTime says so.
    void pace();

    engine::App& app_;
    DriverHooks hooks_;
    std::chrono::steady_clock::time_point nextFrame_{};
};

} // namespace lexidice
