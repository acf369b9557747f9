/*
 * Reads and writes the player's UI scale through Prefs, swapping a percentage that is not in
 * kUiScalePercents for the first entry both when reading and when storing.
 */
#include "ui_scale.h"

#include "engine/prefs.h"

#include <algorithm>

namespace engine {

namespace {

bool offered(int percent) {
    return std::find(kUiScalePercents.begin(), kUiScalePercents.end(), percent) !=
           kUiScalePercents.end();
}

} // namespace

int uiScalePercent(const Prefs& prefs) {
    const int stored = prefs.getInt(kUiScaleKey, kUiScalePercents.front());
    return offered(stored) ? stored : kUiScalePercents.front();
}

float uiScale(const Prefs& prefs) {
    // A stored 125 gives 1.25.
    return static_cast<float>(uiScalePercent(prefs)) / 100.0f;
}

void setUiScalePercent(Prefs& prefs, int percent) {
    prefs.setInt(kUiScaleKey, offered(percent) ? percent : kUiScalePercents.front());
    prefs.save();
}

} // namespace engine
