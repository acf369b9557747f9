// Sprite sheets: equal-sized pictures packed into one PNG, with a JSON list of their
// rectangles: {"sprites": [{"x":0,"y":0,"w":128,"h":128}, ...]}, sprite i = entry i,
// pixels from the PNG's top-left corner.
#pragma once

#include "canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace genassets {

/// Writes `out`/`name`.png and `out`/`name`.json; false when a file cannot be written.
/// All pictures must have the size of the first one.
bool writeSheet(const std::filesystem::path& out, const std::string& name,
                const std::vector<Canvas>& sprites);

} // namespace genassets
