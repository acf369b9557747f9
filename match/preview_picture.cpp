#include "match/preview_picture.h"

#include <algorithm>

namespace lexidice {

PixelRect previewRect(int screenWidth, int screenHeight) {
    // Integer arithmetic: 0.7 × 1920 is 1344 exactly, which a double product misses.
    const int w = std::max(screenWidth, 0);
    const int h = std::max(screenHeight, 0);
    return {3 * w / 4, 7 * h / 10, w / 4, 3 * h / 10};
}

} // namespace lexidice
