// A player's rank title (four words: field size, errors, care and experience) and the number
// format of the rank cards.
#pragma once

#include <string>

namespace lexidice {

/// The rank title from a player's single-player averages and number of matches; each word ends
/// with a space. `averageLetters` is the mean count of letters in the player's words per match.
std::string rankTitle(float averageSize, float averageErrors, float averageLetters, int matches);

/// A whole number with group separators ("10,500,200"); fractions are rounded half away from
/// zero.
std::string groupedNumber(double value);

} // namespace lexidice
