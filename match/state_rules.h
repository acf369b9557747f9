// What a match state must satisfy to be written or accepted when read: sizes, times and counters
// within what the game makes (state_limits.h; a field size of 0 is an empty state, smaller
// fields are refused where a match starts or resumes), the per-cell arrays sized to the field,
// and every path's cells on the field. The game code indexes these arrays by `sz` and by path
// cells, and the clock and the record take the times as they are, so a state from a file or
// another device is checked once here instead of at every use.
#pragma once

#include "match/game_state.h"

#include <cstdint>
#include <string>

namespace lexidice {

/// Empty when `gs` keeps the rules, else what it breaks ("sym is 3 x 3 x 6 but sz is 4").
std::string findStateInconsistency(const GameState& gs);

} // namespace lexidice
