/*
 * Converts between cells and die names, and works out wraps, line steps, turn bands and release
 * kinds from plain numbers. No function keeps state or touches a die object, so each answer
 * depends on the arguments alone. dieName and parseDieName must keep the same order, row before
 * column: the cell x 3, y 5 is "c5_3".
 */
#include "cube/die_rules.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

namespace lexidice {

namespace {

constexpr float kTapTime = 0.3f;
constexpr float kSpinTime = 1.1f;
constexpr float kFlickSpeed = 300.0f;

int sign(int v) {
    return (v > 0) - (v < 0);
}

bool parseIndex(std::string_view text, int& out) {
    if (text.empty()) {
        return false;
    }
    // from_chars stops at the first character that is no digit, so the end test is what rejects
    // "3a". A minus sign does parse, and out >= 0 then rejects "-1".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

} // namespace

std::string dieName(Cell cell) {
    return fmt::format("c{}_{}", cell.y, cell.x);
}

std::optional<Cell> parseDieName(std::string_view name) {
    if (name.size() < 4 || name.front() != 'c') {
        return std::nullopt;
    }
    const size_t bar = name.find('_');
    if (bar == std::string_view::npos) {
        return std::nullopt;
    }
    Cell cell;
    // For "c_12" the row part is empty and parseIndex refuses it.
    if (!parseIndex(name.substr(1, bar - 1), cell.y) || !parseIndex(name.substr(bar + 1), cell.x)) {
        return std::nullopt;
    }
    return cell;
}

int wrapIndex(int v, int sz) {
    // sz − (|v| mod sz) for negative v; the callers never go below −(sz − 1).
    return v >= 0 ? v % sz : sz - (std::abs(v) % sz);
}

std::optional<glm::ivec2> lineStep(Cell a, Cell b, int sz) {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    // Across an edge the step runs against the plain difference. On a field of size 10, going from
    // x 9 to x 0 has dx 9 and acrossX 1, since 9 + 1 wraps to 0.
    const int acrossX = a.x < b.x ? -1 : 1;
    const int acrossY = a.y < b.y ? -1 : 1;
    if (dx <= 1 && dy <= 1) {
        return glm::ivec2(sign(b.x - a.x), sign(b.y - a.y));
    }
    if (dx <= 1 && dy == sz - 1) {
        return glm::ivec2(sign(b.x - a.x), acrossY);
    }
    if (dx == sz - 1 && dy <= 1) {
        return glm::ivec2(acrossX, sign(b.y - a.y));
    }
    if (dx == sz - 1 && dy == sz - 1) {
        return glm::ivec2(acrossX, acrossY);
    }
    return std::nullopt;
}

bool isVerticalBand(float centre, float y) {
    return (centre + 0.4f <= y && y <= centre + 1.5f) || (centre - 1.5f <= y && y <= centre - 0.5f);
}

Release classifyRelease(float elapsed, float speed) {
    // A tap must be both short and slow. A flick of 0.1 s at 500 pixels per second fails here and
    // becomes a spin, while 0.5 s at 100 fails both tests and snaps.
    if (elapsed < kTapTime && speed < kFlickSpeed) {
        return Release::Tap;
    }
    if (elapsed < kSpinTime && speed >= kFlickSpeed) {
        return Release::Spin;
    }
    return Release::Snap;
}

} // namespace lexidice
