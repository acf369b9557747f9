// The field sizes the game makes: N × N dice with N from kSmallestField to kLargestField. The
// setup screen's slider, --match, the match start, resuming and the state stream's rules all
// take their bounds from here, so a size one of them accepts is a size every other one plays.
#pragma once

#include <cstdint>

namespace lexidice {

inline constexpr std::int32_t kSmallestField = 3;
/// Larger fields lay words for many seconds and draw too many dice for a phone's screen.
inline constexpr std::int32_t kLargestField = 12;

/// Whether a match can be played on an N × N field.
constexpr bool isPlayableFieldSize(std::int32_t n) {
    return n >= kSmallestField && n <= kLargestField;
}

} // namespace lexidice
