/*
 * Looks up a menu die's face number in a fixed table of captions and scene paths.
 */
#include "cube/menu_faces.h"

namespace lexidice {

std::optional<MenuFace> menuFace(int front) {
    static constexpr MenuFace kFaces[6] = {
        {"ABOUT", "Scenes/about"},       {"SINGLEPLAYER", "Scenes/spmenu"},
        {"HELP", "Scenes/help"},         {"ACHIEVEMENTS", "Scenes/achievements"},
        {"SETTINGS", "Scenes/settings"}, {"MULTIPLAYER", "Scenes/mpmenu"},
    };
    if (front < 1 || front > 6) {
        return std::nullopt;
    }
    // Face 1 reads entry 0, face 6 entry 5.
    return kFaces[front - 1];
}

} // namespace lexidice
