/*
 * Translates actions and directions into their driver names and back, and tells which actions need
 * a direction. Both ways search the same table, so a name and its value cannot drift apart.
 */
#include "action.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// A new action needs a row and a higher count. A higher count without its row would leave an entry
// pairing the empty name with FocusMove, the enumerator of value zero.
constexpr std::array<std::pair<Action, std::string_view>, 14> kActionNames{{
    {Action::FocusMove, "focus-move"},
    {Action::Turn, "turn"},
    {Action::Tap, "tap"},
    {Action::Confirm, "confirm"},
    {Action::Clear, "clear"},
    {Action::Hint, "hint"},
    {Action::Pause, "pause"},
    {Action::Back, "back"},
    {Action::ZoomIn, "zoom-in"},
    {Action::ZoomOut, "zoom-out"},
    {Action::ZoomHome, "zoom-home"},
    {Action::FocusNext, "focus-next"},
    {Action::FocusPrevious, "focus-previous"},
    {Action::ScrollPage, "scroll-page"},
}};

// Direction::None has no row: directionName falls back to "none", but directionNamed("none") gives
// nullopt.
constexpr std::array<std::pair<Direction, std::string_view>, 4> kDirectionNames{{
    {Direction::Left, "left"},
    {Direction::Right, "right"},
    {Direction::Up, "up"},
    {Direction::Down, "down"},
}};

} // namespace

bool needsDirection(Action action) {
    return action == Action::FocusMove || action == Action::Turn || action == Action::ScrollPage;
}

std::string_view actionName(Action action) {
    for (const auto& [a, name] : kActionNames) {
        if (a == action) {
            return name;
        }
    }
    // Reached only by a value without a row; actionNamed does not accept "?" back.
    return "?";
}

std::optional<Action> actionNamed(std::string_view name) {
    for (const auto& [a, n] : kActionNames) {
        if (n == name) {
            return a;
        }
    }
    return std::nullopt;
}

std::string_view directionName(Direction direction) {
    for (const auto& [d, name] : kDirectionNames) {
        if (d == direction) {
            return name;
        }
    }
    return "none";
}

std::optional<Direction> directionNamed(std::string_view name) {
    for (const auto& [d, n] : kDirectionNames) {
        if (n == name) {
            return d;
        }
    }
    return std::nullopt;
}

} // namespace engine
