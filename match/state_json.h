// The match state as JSON, for the headless driver's `state` command: every field under its own
// name; `sym` as [x][y][face 0–5] one-letter strings, `isBack` as [row][column], `lst` as path
// objects, `preview` as base64, `angles` as [row][column][k] triples; null arrays as null.
#pragma once

#include "match/game_state.h"

#include <nlohmann/json.hpp>

namespace lexidice {

nlohmann::json pathToJson(const Path& path);
nlohmann::json stateToJson(const GameState& gs);

} // namespace lexidice
