#include "match/field_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>

namespace lexidice {

int wrapCoord(int v, int n) {
    return v >= 0 ? v % n : n - (std::abs(v) % n);
}

int stepStart(int p, int d, int n) {
    return p + d < 0 ? n - 1 : (p + d) % n;
}

LineStep lineDirection(int k) {
    static constexpr std::array<LineStep, 8> kSteps{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    return kSteps.at(static_cast<std::size_t>(k));
}

std::int32_t rulePoints(const std::string& rule, char16_t result, std::size_t length) {
    if (rule != "DEFAULT" || length < 3) {
        return 0;
    }
    // Each column is a running sum of steps, one step per letter from 3 letters on.
    static constexpr std::array<std::int32_t, 11> kFoundSteps{1,   4,    5,    40,    50,   400,
                                                              500, 4000, 5000, 40000, 50000};
    static constexpr std::array<std::int32_t, 5> kExtraSteps{3, 27, 243, 6561, 19683};
    const bool found = result == u'1' || result == u'F';
    const bool extra = result == u'2';
    if (!found && !extra) {
        return 0;
    }
    const std::size_t steps = length - 2;
    std::int32_t sum = 0;
    if (found) {
        for (std::size_t i = 0; i < steps && i < kFoundSteps.size(); ++i) {
            sum += kFoundSteps[i];
        }
    } else {
        for (std::size_t i = 0; i < steps && i < kExtraSteps.size(); ++i) {
            sum += kExtraSteps[i];
        }
    }
    return sum;
}

std::string clockText(double seconds) {
    const auto total = static_cast<long long>(std::floor(seconds < 0 ? 0 : seconds));
    const long long days = total / 86400;
    const long long hours = total / 3600 % 24;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    if (days >= 1) {
        return fmt::format("{:d}d {:02d}:{:02d}", days, hours, minutes);
    }
    return fmt::format("{:02d}:{:02d}:{:02d}", hours, minutes, secs);
}

ClockBand clockBand(double elapsedSeconds, float limitMinutes) {
    // A limit of 0 would divide by zero and end the match at once; it means none, like −1.
    if (limitMinutes <= 0.0f) {
        return ClockBand::Far;
    }
    // In double precision: in single precision a sum of frame times just short of the limit
    // rounds up to it, and the clock, which drops the fraction, would end on 00:01:59 of 2:00.
    const double u = elapsedSeconds / limitSeconds(limitMinutes) * 100.0;
    if (u <= 0.0) {
        return ClockBand::Keep;
    }
    if (u <= 25.0) {
        return ClockBand::Far;
    }
    if (u <= 50.0) {
        return ClockBand::BeforeMiddle;
    }
    if (u <= 75.0) {
        return ClockBand::Middle;
    }
    return u < 100.0 ? ClockBand::NearEnd : ClockBand::TimeUp;
}

double limitSeconds(float limitMinutes) {
    return static_cast<double>(limitMinutes) * 60.0;
}

std::int32_t saturatedIncrement(std::int32_t count) {
    return count == std::numeric_limits<std::int32_t>::max() ? count : count + 1;
}

std::int32_t wholeForRecord(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), lowest, highest));
}

float triangleWave(float t, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    const float m = std::fmod(t, 2.0f * length);
    const float r = m < 0 ? m + 2.0f * length : m;
    return r <= length ? r : 2.0f * length - r;
}

} // namespace lexidice
