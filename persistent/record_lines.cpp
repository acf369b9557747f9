/*
 * Formats the columns of the records list as text, one newline-ended line per record. The append
 * functions hold the formatting, and the string-returning forms run them on an empty string
 * through lineOf, so both give the same text. Time lines build on appendDuration, which adds no
 * newline, so the caller closes the colour tag and the line.
 */
#include "persistent/record_lines.h"

#include <fmt/format.h>
#include <iterator>

namespace lexidice {

namespace {

template <typename Append> std::string lineOf(Append&& append) {
    std::string out;
    append(out);
    return out;
}

} // namespace

std::string recordNumberLines(std::int32_t rcnt, bool ascending) {
    const std::size_t digits = std::to_string(rcnt).size();
    std::string out;
    // A negative count cast to size_t would ask for an enormous reservation; zero or less gives an
    // empty text.
    if (rcnt > 0) {
        out.reserve(static_cast<std::size_t>(rcnt) * (digits + 1));
    }
    for (std::int32_t i = 1; i <= rcnt; ++i) {
        // For 12 records in descending order, i = 1 prints 12 and i = 12 prints 01.
        fmt::format_to(std::back_inserter(out), "{:0{}d}\n", ascending ? i : rcnt - i + 1, digits);
    }
    return out;
}

void appendErrorLine(std::string& out, std::int32_t coe, std::int32_t elm) {
    if (elm == -1) {
        fmt::format_to(std::back_inserter(out), "{}\n", coe);
        return;
    }
    // Reaching the limit is already red: 2 of 3 is green, 3 of 3 is red.
    fmt::format_to(std::back_inserter(out), "{}{}/{}</color>\n",
                   coe < elm ? "<color='green'>" : "<color='red'>", coe, elm);
}

std::string errorLine(std::int32_t coe, std::int32_t elm) {
    return lineOf([&](std::string& out) { appendErrorLine(out, coe, elm); });
}

void appendRuleLine(std::string& out, std::int32_t dir) {
    out += dir == 15 ? "←↕→\n" : "↘↖←↕→↗↙\n";
}

std::string ruleLine(std::int32_t dir) {
    return lineOf([&](std::string& out) { appendRuleLine(out, dir); });
}

std::string durationText(std::int64_t seconds) {
    return lineOf([&](std::string& out) { appendDuration(out, seconds); });
}

void appendDuration(std::string& out, std::int64_t seconds) {
    constexpr std::int64_t kDay = 24 * 3600;
    // Negative times are shown as zero.
    const std::int64_t s = seconds < 0 ? 0 : seconds;
    if (s < kDay) {
        fmt::format_to(std::back_inserter(out), "{:02d}:{:02d}:{:02d}", s / 3600, s / 60 % 60,
                       s % 60);
        return;
    }
    // From one day on the seconds are dropped: 90000 seconds gives "01d 01:00", while 3725 gives
    // "01:02:05".
    fmt::format_to(std::back_inserter(out), "{:02d}d {:02d}:{:02d}", s / kDay, s / 3600 % 24,
                   s / 60 % 60);
}

void appendTimeLine(std::string& out, std::int64_t tim, std::int32_t tlm) {
    const char* colour = "<color='#2FF'>";
    if (tlm != -1) {
        // Single precision, as the share has always been computed; exact at 25, 50 and 75.
        const float x = static_cast<float>(tim) / 60.0f / static_cast<float>(tlm) * 100.0f;
        colour = "<color='#32DA0AFF'>"; // also for a share of 0 (no time played)
        // The bounds are strict and tested from the highest down, so a share of exactly 75 is
        // still orange, and one above 100 is red.
        if (x > 75) {
            colour = "<color='red'>";
        } else if (x > 50) {
            colour = "<color='orange'>";
        } else if (x > 25) {
            colour = "<color='yellow'>";
        }
    }
    out += colour;
    appendDuration(out, tim);
    out += "</color>\n";
}

std::string timeLine(std::int64_t tim, std::int32_t tlm) {
    return lineOf([&](std::string& out) { appendTimeLine(out, tim, tlm); });
}

void appendPositionLine(std::string& out, std::int32_t cpp, std::int32_t pcn) {
    if (pcn > 1) {
        fmt::format_to(std::back_inserter(out), "{}/{}\n", cpp, pcn);
    } else {
        fmt::format_to(std::back_inserter(out), "{}\n", cpp);
    }
}

std::string positionLine(std::int32_t cpp, std::int32_t pcn) {
    return lineOf([&](std::string& out) { appendPositionLine(out, cpp, pcn); });
}

} // namespace lexidice
