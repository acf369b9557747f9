// The colours the match shows for the selection, found words, the clock's quarters and the
// players, in the usual palette or in one told apart with the common forms of colour
// blindness (the Okabe-Ito colours). The choice is a preference; it changes what is drawn
// only: saved games and the network keep the usual colours, and a player's colour is mapped
// where it is shown.
#pragma once

#include <array>
#include <glm/vec4.hpp>

namespace engine {
class Prefs;
}

namespace lexidice {

/// Preference key: 1 for the colour-blind palette, 0 (the default) for the usual one.
inline constexpr const char* kColourBlindKey = "colour_blind_palette";

/// Whether the preferences choose the colour-blind palette.
bool colourBlindPalette(const engine::Prefs& prefs);
/// Stores the choice (saved with the other preferences).
void setColourBlindPalette(engine::Prefs& prefs, bool on);

/// The selection's light colours: the traced dice, the rest of the line, found words' dice.
struct TraceColours {
    glm::vec4 selection;
    glm::vec4 next;
    glm::vec4 found;
};
/// The clock's colours for the four quarters of the time limit, first to last.
using ClockColours = std::array<glm::vec4, 4>;

/// The colour-blind palette's trace and clock colours (the usual ones come from the screen).
const TraceColours& colourBlindTraceColours();
const ClockColours& colourBlindClockColours();

/// The colour to show for a player whose colour is `colour`: with the colour-blind palette a
/// colour of the lobby's six takes its Okabe-Ito counterpart; any other colour is shown as is.
glm::vec4 shownPlayerColour(const glm::vec4& colour, bool colourBlind);

} // namespace lexidice
