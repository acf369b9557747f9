// The player's UI scale. A root canvas that follows it (Canvas::followsUiScale) draws its units
// this much larger, so its controls, boxes and texts grow together and it lays out against a
// window that many times smaller; on any other canvas only the texts grow, within their boxes
// (Text::sizing). The 3D world stays as it is. The choice is a percentage kept in the
// preferences.
#pragma once

#include <array>

namespace engine {

class Prefs;

inline constexpr const char* kUiScaleKey = "ui_scale";
/// The scales a player can choose, in percent; the first is the default.
inline constexpr std::array<int, 3> kUiScalePercents{100, 125, 150};

/// The stored scale in percent; a missing or unknown value (a hand-edited file) reads as 100.
int uiScalePercent(const Prefs& prefs);
/// The stored scale as a factor (1, 1.25, 1.5).
float uiScale(const Prefs& prefs);
/// Stores `percent`, one of kUiScalePercents (any other value stores the default), and writes
/// the preferences file.
void setUiScalePercent(Prefs& prefs, int percent);

} // namespace engine
