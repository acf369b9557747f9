// What a match state must satisfy to be written or accepted when read: the field size within
// bounds, the per-cell arrays sized to it, and every path's cells on the field. The game code
// indexes these arrays by `sz` and by path cells, so a state from a file or another device is
// checked once here instead of at every use.
#pragma once

#include "match/game_state.h"

#include <cstdint>
#include <string>

namespace lexidice {

/// Largest field size a state may carry (far above any playable field).
inline constexpr std::int32_t kMaxFieldSize = 256;

/// Empty when `gs` keeps the rules, else what it breaks ("sym is 3 x 3 x 6 but sz is 4").
std::string findStateInconsistency(const GameState& gs);

} // namespace lexidice
