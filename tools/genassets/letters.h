// The 26 letter faces of the dice and the materials that show them.
#pragma once

#include "font.h"

#include <filesystem>

namespace genassets {

/// Edge length of a letter face texture in pixels.
constexpr int kFaceSize = 256;

/// One die face: `letter` (A–Z) dark on a light face with a rounded inset border.
Canvas letterFace(const Font& font, char letter);

/// Writes Textures/letter_A.png … letter_Z.png and Materials/mat_A.json … mat_Z.json
/// under `out`; false when a file cannot be written.
bool writeLetters(const Font& font, const std::filesystem::path& out);

} // namespace genassets
