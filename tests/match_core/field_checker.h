// Checks a generated field: every laid path a dictionary word on one face along one wrapping
// line, letters in `sym` equal to the word, no word twice, each face covered, no cell empty.
#pragma once

#include "match/game_state.h"

#include <functional>
#include <string>
#include <vector>

namespace match_test {

/// The problems found, empty for a sound field. `inDictionary` answers for one word.
std::vector<std::string> checkField(const lexidice::GameState& gs, float density,
                                    const std::function<bool(const std::string&)>& inDictionary);

} // namespace match_test
