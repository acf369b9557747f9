// The setup screen's rules for its sliders and captions, and the saved-games panel's
// condition texts: pure functions, shared by the screen and the command-line quick match.
#pragma once

#include "match/player_name.h"

#include <string>

namespace lexidice {

/// A time-limit slider value snapped to a multiple of 5 minutes: a remainder of 3 or more
/// rounds up, less rounds down (7 → 5, 8 → 10).
int snapMinutes(int minutes);
/// "Size 5x5".
std::string sizeCaption(int n);
/// "Density 15%": the whole part of density × 100, never rounded up.
std::string densityCaption(float density);
/// "Errors 4"; 0 or less (no limit) reads "Errors -".
std::string errorsCaption(int errors);
/// The error limit an error slider value stands for: −1 (none) for 0 or less.
int errorLimit(int sliderValue);
/// "01:30", or "1day 00:00" from a day on; 0 or less (no limit) reads "--:--".
std::string timeLimitCaption(int minutes);
/// A playing time in seconds as "01:01:01", or "1d 01:01" from a day on.
std::string playTimeCaption(double seconds);

} // namespace lexidice
