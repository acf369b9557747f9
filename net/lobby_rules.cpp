/*
 * Turns the lobby's numbers into display texts and settles its small choices: a port, an address,
 * a colour. The functions work from their arguments alone and keep no state, so they can be called
 * in any order. Captions and tiles of the same setting differ in layout, and the two density texts
 * share one rounding rule.
 */
#include "net/lobby_rules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace lexidice::lobby {

namespace {

std::string clock(int minutes) {
    return fmt::format("{}:{:02}:{:02}", minutes / 60, minutes % 60, 0);
}

// The cast cuts the fraction off: 0.159 gives 15, not 16.
int percent(float density) {
    return static_cast<int>(density * 100.0f);
}

bool isPrivate(const std::string& address) {
    unsigned a = 0, b = 0;
    if (std::sscanf(address.c_str(), "%u.%u.", &a, &b) != 2) {
        return false;
    }
    // 192.168 is not tested because chooseHostAddress() has looked for it before it calls this.
    // 172.20.x.x passes, 172.32.x.x does not.
    return a == 10 || (a == 172 && b >= 16 && b <= 31);
}

} // namespace

std::string playerCountCaption(int players) {
    return "COUNT OF PLAYERS " + std::to_string(players);
}

int roundUpMinutes(int minutes) {
    if (minutes <= 0) {
        return minutes;
    }
    // 11 becomes 15 / 5 * 5 = 15, while 10 becomes 14 / 5 * 5 = 10.
    return (minutes + 4) / 5 * 5;
}

std::string timeCaption(int minutes) {
    return minutes <= 0 ? "TIME -:--:--" : "TIME " + clock(minutes);
}

std::string errorsCaption(int errors) {
    return errors <= 0 ? "ERRORS -" : "ERRORS " + std::to_string(errors);
}

std::string sizeCaption(int n) {
    return fmt::format("SIZE {}x{}", n, n);
}

std::string densityCaption(float density) {
    return fmt::format("DENSITY {}%", percent(density));
}

std::string seatsTile(int seats) {
    return "SEATS\n" + std::to_string(seats);
}

std::string sizeTile(int n) {
    return fmt::format("SIZE\n{}x{}", n, n);
}

std::string densityTile(float density) {
    return fmt::format("DEN.\n{}%", percent(density));
}

std::string timeTile(float minutes) {
    if (minutes == 0.0f) {
        return "TIMELIM\n- : -- : --";
    }
    // Minutes arrive as a float; a fraction of a minute shows as its seconds.
    const auto seconds = static_cast<long>(std::lround(static_cast<double>(minutes) * 60.0));
    // The total is rounded before it is split, so the seconds never read 60: 0.999 minutes is
    // 59.94 s, rounded to 60, and shows 0:01:00.
    return fmt::format("TIMELIM\n{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string errorsTile(int errors) {
    return errors == 0 ? "ERORRS\n-" : "ERORRS\n" + std::to_string(errors);
}

std::optional<std::uint16_t> portFromText(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Text left over after the digits, as in "80a", is refused. A number too long for the type is
    // still read to its end, so it passes here and is capped below.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || value > 65535) {
        return static_cast<std::uint16_t>(65535);
    }
    return static_cast<std::uint16_t>(value);
}

std::string chooseHostAddress(const std::vector<std::string>& addresses) {
    for (const std::string& a : addresses) {
        if (a.find("192.168.") != std::string::npos) {
            return a;
        }
    }
    for (const std::string& a : addresses) {
        if (isPrivate(a)) {
            return a;
        }
    }
    return kNoAddress;
}

std::string clientErrorText(int code) {
    switch (code) {
    case 6:
        return "timeout";
    case 11:
        return "server not found";
    default:
        return std::to_string(code);
    }
}

std::optional<int> nextColorIndex(const std::vector<int>& inUse, int current, int colorCount) {
    // colorCount must be above 0, as it is the divisor.
    int c = ((current < 0 ? 0 : current) + 1) % colorCount;
    // Each move steps to a colour not tried yet; after colorCount of them every colour is held.
    int moves = 0;
    bool moved = true;
    // A step can land on a colour already passed in this scan, so scans repeat until one makes no
    // step. With {2, 1} held, current 0 and 4 colours: 1 steps to 2, the next scan steps to 3, the
    // third changes nothing and 3 is the answer.
    while (moved) {
        moved = false;
        for (int held : inUse) {
            if (held == c) {
                c = (c + 1) % colorCount;
                moved = true;
                if (++moves >= colorCount) {
                    return std::nullopt;
                }
            }
        }
    }
    return c;
}

} // namespace lexidice::lobby
