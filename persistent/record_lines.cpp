#include "persistent/record_lines.h"

#include <fmt/format.h>

namespace lexidice {

std::string recordNumberLines(std::int32_t rcnt, bool ascending) {
    const std::size_t digits = std::to_string(rcnt).size();
    std::string out;
    for (std::int32_t i = 1; i <= rcnt; ++i) {
        out += fmt::format("{:0{}d}\n", ascending ? i : rcnt - i + 1, digits);
    }
    return out;
}

std::string errorLine(std::int32_t coe, std::int32_t elm) {
    if (elm == -1) {
        return std::to_string(coe) + "\n";
    }
    return fmt::format("{}{}/{}</color>\n", coe < elm ? "<color='green'>" : "<color='red'>", coe,
                       elm);
}

std::string ruleLine(std::int32_t dir) {
    return dir == 15 ? "←↕→\n" : "↘↖←↕→↗↙\n";
}

std::string durationText(std::int64_t seconds) {
    constexpr std::int64_t kDay = 24 * 3600;
    const std::int64_t s = seconds < 0 ? 0 : seconds;
    if (s < kDay) {
        return fmt::format("{:02d}:{:02d}:{:02d}", s / 3600, s / 60 % 60, s % 60);
    }
    return fmt::format("{:02d}d {:02d}:{:02d}", s / kDay, s / 3600 % 24, s / 60 % 60);
}

std::string timeLine(std::int64_t tim, std::int32_t tlm) {
    const std::string t = durationText(tim);
    if (tlm == -1) {
        return "<color='#2FF'>" + t + "</color>\n";
    }
    // Single precision, as the share has always been computed; exact at 25, 50 and 75.
    const float x = static_cast<float>(tim) / 60.0f / static_cast<float>(tlm) * 100.0f;
    const char* colour = "<color='#32DA0AFF'>"; // also for a share of 0 (no time played)
    if (x > 75) {
        colour = "<color='red'>";
    } else if (x > 50) {
        colour = "<color='orange'>";
    } else if (x > 25) {
        colour = "<color='yellow'>";
    }
    return colour + t + "</color>\n";
}

std::string positionLine(std::int32_t cpp, std::int32_t pcn) {
    return pcn > 1 ? fmt::format("{}/{}\n", cpp, pcn) : fmt::format("{}\n", cpp);
}

} // namespace lexidice
