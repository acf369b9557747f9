// The colours shared by every generated picture, so icons, faces and cards match.
#pragma once

#include "canvas.h"

namespace genassets::palette {

// Icons: light bodies with a dark outline read both on the dark red cards and on the
// light panels of the menus.
inline const Rgba ink = hex(0x22304a);
inline const Rgba paper = hex(0xf7f5ef);
inline const Rgba mist = hex(0xc3cbd6);
inline const Rgba slate = hex(0x8792a3);
inline const Rgba amber = hex(0xf6b93b);
inline const Rgba amberLight = hex(0xffe28a);
inline const Rgba glow = hex(0xffd45c, 0.35f);
inline const Rgba green = hex(0x3dbe7a);
inline const Rgba red = hex(0xe2504a);
inline const Rgba blue = hex(0x4a90d9);
inline const Rgba gold = hex(0xf2c14e);
inline const Rgba goldDark = hex(0xc8922a);
inline const Rgba silver = hex(0xcfd6df);
inline const Rgba silverDark = hex(0x97a1ad);
inline const Rgba bronze = hex(0xd08c52);
inline const Rgba bronzeDark = hex(0x9c5f2e);
inline const Rgba violet = hex(0x8a6fd6);

// Letter faces: ivory die, warm rim, near-black letter for the highest contrast.
inline const Rgba faceRim = hex(0xc9bfa9);
inline const Rgba faceTop = hex(0xfbf8f1);
inline const Rgba faceBottom = hex(0xf0eadc);
inline const Rgba faceLine = hex(0xdcd2bd);
inline const Rgba letterInk = hex(0x1c2433);

} // namespace genassets::palette
