// How a sound level (0 to 1) is shown: a picture of the sheet "Sprites/dynamic" (0 muted
// … 4 loudest) and a percentage, on the settings screen's icons "dyn_am_im"/"dyn_fx_im"
// and texts "dyn_am_val"/"dyn_fx_val".
#pragma once

#include <string>

namespace engine {
class App;
}

namespace lexidice {

inline constexpr const char* kSoundLevelSheet = "Sprites/dynamic";

/// 4 from 0.75, 3 from 0.5, 2 from 0.25, 1 above 0, else 0.
int soundLevelPicture(float lvl);
/// The level in whole percent, cut toward zero: "99%" for 0.999.
std::string soundLevelText(float lvl);
/// Shows `lvl` on the ambient (true) or effects icon and text, where the screen has them.
void showSoundLevel(engine::App& app, bool amb, float lvl);

} // namespace lexidice
