// The pictures of the sprite sheets and the application icon.
#pragma once

#include "font.h"

#include <vector>

namespace genassets {

/// "Sprites/GAMEL": the match, lobby and setup controls (index meanings in README.md).
std::vector<Canvas> gamelIcons(const Font& font);
/// "Sprites/achievpic": pictures of the records screen.
std::vector<Canvas> achievIcons(const Font& font);
/// "Sprites/dynamic": sound levels 0 (muted) to 4 (loudest).
std::vector<Canvas> soundLevelIcons();
/// "Sprites/ERRORS": the error mark.
Canvas errorIcon();
/// "Sprites/content": the white card background that an image colour tints.
Canvas cardBackground();
/// Icons/lexidice.png: a letter die.
Canvas appIcon(const Font& font);

} // namespace genassets
