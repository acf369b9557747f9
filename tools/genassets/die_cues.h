// The marks drawn on letter dice so that the selection and the found words read without
// colour: a number for each traced die's place in the trace, and a check for found dice.
#pragma once

#include "font.h"

#include <filesystem>

namespace genassets {

/// The highest trace number drawn: the longest line of the biggest field.
constexpr int kMaxTraceNumber = 12;

/// Writes Textures/trace_1.png … trace_12.png, Textures/found_mark.png and their materials
/// under `out`; false when a file cannot be written.
bool writeDieCues(const Font& font, const std::filesystem::path& out);

} // namespace genassets
