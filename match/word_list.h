// The word list of a finished match: the laid words found (in the order they were found, each
// with its finder), the laid words missed, and the extra words, one line each, with the
// definition of the chosen word under it.
#pragma once

#include "match/path.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lexidice {

struct WordListText {
    /// The list as rich text, one line per "\n".
    std::string text;
    /// For each line, the place in the path list of the word it belongs to; −1 for a heading.
    std::vector<int> lines;
};

/// The characters of a list line that fit `width` at `fontSize`, less `indent` characters, by
/// the average width of a character; at least 12.
std::size_t lineCharsFor(float width, float fontSize, float indent);

/// Breaks `text` at spaces into lines of at most `width` characters (a longer word stays whole).
std::vector<std::string> wrapLines(const std::string& text, std::size_t width);

/// The list for `paths`. `foundOrder` names found words in the order they were found; found
/// words it does not name follow in path order. `chosen` is the place of the word whose
/// definition (`define`) shows under it, wrapped at `lineChars`; −1 for none. A found word
/// whose path names no finder was found by `soleFinder` (the player of a single-player match).
WordListText wordListOf(const std::vector<Path>& paths, const std::vector<std::string>& foundOrder,
                        int chosen, const std::function<std::string(const std::string&)>& define,
                        std::size_t lineChars, const std::string& soleFinder);

} // namespace lexidice
