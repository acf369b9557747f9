/*
 * Turns raw slider and file numbers into option values and short captions. The limit functions
 * treat zero or less as no limit, and the time captions split off the larger units by division and
 * remainder.
 */
#include "setup/setup_rules.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace lexidice {

int snapMinutes(int minutes) {
    const int r = minutes % 5;
    if (r == 0) {
        return minutes;
    }
    // 12 leaves 2 and drops to 10; 13 leaves 3 and rises to 15.
    return r >= 3 ? minutes + 5 - r : minutes - r;
}

std::string sizeCaption(int n) {
    return fmt::format("Size {}x{}", n, n);
}

std::string densityCaption(float density) {
    return fmt::format("Density {}%", static_cast<int>(density * 100.0f));
}

int errorLimit(int sliderValue) {
    return sliderValue <= 0 ? -1 : sliderValue;
}

std::string errorsCaption(int errors) {
    return errors <= 0 ? std::string("Errors -") : fmt::format("Errors {}", errors);
}

std::string timeLimitCaption(int minutes) {
    if (minutes <= 0) {
        return "--:--";
    }
    // 1530 minutes split into 1 day, 90 / 60 = 1 hour and 30 minutes: "1day 01:30".
    const int days = minutes / 1440;
    const int hours = minutes % 1440 / 60;
    const int mins = minutes % 60;
    return days > 0 ? fmt::format("{}day {:02}:{:02}", days, hours, mins)
                    : fmt::format("{:02}:{:02}", hours, mins);
}

std::string playTimeCaption(double seconds) {
    // The time comes from a saved-game file: anything odd reads as no time played.
    constexpr double kLongest = 1e9;
    // NaN and infinity become 0, and the cap keeps the cast below within range.
    const double t = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, kLongest) : 0.0;
    const auto whole = static_cast<long long>(t);
    const long long days = whole / 86400;
    const long long hours = whole % 86400 / 3600;
    const long long mins = whole % 3600 / 60;
    // From a day on the seconds are left out: 90125 reads "1d 01:02".
    if (days > 0) {
        return fmt::format("{}d {:02}:{:02}", days, hours, mins);
    }
    return fmt::format("{:02}:{:02}:{:02}", hours, mins, whole % 60);
}

} // namespace lexidice
