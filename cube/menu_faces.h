// The faces of the menu die: the caption that names the screen of the face in front, and
// that screen. Faces are numbered 1–6 as on a letter die.
#pragma once

#include <optional>
#include <string_view>

namespace lexidice {

struct MenuFace {
    std::string_view caption; ///< shown on "subtittle"
    std::string_view screen;  ///< opened by a tap
};

/// The entry of face `front`; nullopt outside 1–6.
std::optional<MenuFace> menuFace(int front);

} // namespace lexidice
