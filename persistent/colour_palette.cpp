#include "persistent/colour_palette.h"

#include "engine/prefs.h"

#include <cmath>

namespace lexidice {

namespace {

constexpr glm::vec4 rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1.0f};
}

// The Okabe-Ito colours.
constexpr glm::vec4 kOrange = rgb(230, 159, 0);
constexpr glm::vec4 kSkyBlue = rgb(86, 180, 233);
constexpr glm::vec4 kBluishGreen = rgb(0, 158, 115);
constexpr glm::vec4 kYellow = rgb(240, 228, 66);
constexpr glm::vec4 kBlue = rgb(0, 114, 178);
constexpr glm::vec4 kVermillion = rgb(213, 94, 0);
constexpr glm::vec4 kReddishPurple = rgb(204, 121, 167);

/// The lobby's player colours (in its order) and what the colour-blind palette shows instead.
struct PlayerColour {
    glm::vec4 wire;
    glm::vec4 shown;
};
const std::array<PlayerColour, 6> kPlayerColours{{
    {{1, 0, 1, 1}, kReddishPurple},
    {{1, 0, 0, 1}, kVermillion},
    {{0, 1, 1, 1}, kSkyBlue},
    {{0, 0, 1, 1}, kBlue},
    {{0, 1, 0, 1}, kBluishGreen},
    {{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, kYellow},
}};

bool sameColour(const glm::vec4& a, const glm::vec4& b) {
    // A colour that came over the wire as four floats compares within a rounding step.
    constexpr float kStep = 0.5f / 255.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > kStep) {
            return false;
        }
    }
    return true;
}

} // namespace

bool colourBlindPalette(const engine::Prefs& prefs) {
    return prefs.getInt(kColourBlindKey, 0) != 0;
}

void setColourBlindPalette(engine::Prefs& prefs, bool on) {
    prefs.setInt(kColourBlindKey, on ? 1 : 0);
    prefs.save();
}

const TraceColours& colourBlindTraceColours() {
    // Selection and found words lie far apart for every common form: warm against blue; the
    // rest of the line is the light yellow between them.
    static const TraceColours colours{kVermillion, kYellow, kSkyBlue};
    return colours;
}

const ClockColours& colourBlindClockColours() {
    // From cool to warm, each a step darker or lighter than the one before, so that the order
    // reads without telling hues apart; the last quarter also pulses.
    static const ClockColours colours{kSkyBlue, kYellow, kOrange, kVermillion};
    return colours;
}

glm::vec4 shownPlayerColour(const glm::vec4& colour, bool colourBlind) {
    if (!colourBlind) {
        return colour;
    }
    for (const PlayerColour& p : kPlayerColours) {
        if (sameColour(p.wire, colour)) {
            return {p.shown.r, p.shown.g, p.shown.b, colour.a};
        }
    }
    return colour;
}

} // namespace lexidice
