// What a match state must satisfy to be written or accepted when read: the field size no
// larger than the game makes (0 is an empty state; smaller fields are refused where a match
// starts or resumes), the per-cell arrays sized to it, and every path's cells on the field. The
// game code indexes these arrays by `sz` and by path cells, so a state from a file or another
// device is checked once here instead of at every use.
#pragma once

#include "match/field_size.h"
#include "match/game_state.h"

#include <cstdint>
#include <string>

namespace lexidice {

/// Empty when `gs` keeps the rules, else what it breaks ("sym is 3 x 3 x 6 but sz is 4").
std::string findStateInconsistency(const GameState& gs);

} // namespace lexidice
