// The six faces of the main menu's die and the menu's decorations.
#pragma once

#include "font.h"

#include <filesystem>
#include <vector>

namespace genassets {

/// Face k (1–6) of the menu die: the picture of the screen it opens on a die face.
Canvas menuFace(const Font& font, int face);

/// Writes Textures/menuface_1.png … menuface_6.png and Materials/menuface_1.json … under
/// `out`; false when a file cannot be written.
bool writeMenuFaces(const Font& font, const std::filesystem::path& out);

/// "Sprites/menudeco": 0 a glowing curve (the menu's turning arcs), 1 a soft spark.
std::vector<Canvas> menuDecorations();

} // namespace genassets
