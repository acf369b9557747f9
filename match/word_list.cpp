/*
 * Builds a word list as rich text, together with a table that tells which path each line belongs
 * to. wordListOf sorts the paths into found, missed and extra words and feeds them to Builder,
 * which writes the three sections. For each line it ends, Builder adds one entry to `lines`: -1
 * for a heading, otherwise the path's index. The text and the table must grow together, or a line
 * would map to the wrong word.
 */
#include "match/word_list.h"

#include <algorithm>
#include <cmath>

namespace lexidice {

namespace {

constexpr const char* kHeading = "<color=#9FD8FF>";
constexpr const char* kDefinition = "<color=#BFE6FF>";
constexpr const char* kChosen = "<color=#7FD8FF>";
constexpr const char* kMissed = "<color=#FFB070>";
constexpr const char* kExtra = "<color=yellow>";

// Holds references to its arguments and copies none of them, so they must outlive it. The output
// gathers in out_ until take() moves it out, which is therefore the last call.
class Builder {
public:
    Builder(const std::vector<Path>& paths, int chosen,
            const std::function<std::string(const std::string&)>& define, std::size_t lineChars,
            const std::string& soleFinder)
        : paths_(paths), chosen_(chosen), define_(define), lineChars_(lineChars),
          soleFinder_(soleFinder) {}

    void heading(const std::string& title) {
        out_.text += std::string(kHeading) + title + "</color>\n";
        out_.lines.push_back(-1);
    }

    /// One word's line: `label` in `colour` (none: plain; the chosen word's own colour wins),
    /// then the finder when the path names one.
    void entry(int place, const std::string& label, const char* colour, bool withFinder) {
        // `place` must be a valid index of a path that has a word, since the word is dereferenced
        // unchecked; wordListOf filters out the others.
        const Path& p = paths_[static_cast<std::size_t>(place)];
        const std::string& word = *p.word;
        const char* c = place == chosen_ ? kChosen : colour;
        out_.text += c != nullptr ? std::string(c) + label + "</color>" : label;
        // The path's own user wins; soleFinder_ fills in when that is absent or empty. If both are
        // empty, no finder is shown.
        const std::string& finder = p.user && !p.user->empty() ? *p.user : soleFinder_;
        if (withFinder && !finder.empty()) {
            out_.text += "  <color=#A0A0A0>" + finder + "</color>";
        }
        out_.text += "\n";
        out_.lines.push_back(place);
        // Only the chosen word gets a definition, so define_ is called for no other entry. Its
        // lines carry the same index as the word's own line.
        if (place != chosen_) {
            return;
        }
        // Wrapped here rather than by the text, so that every line of the list is known.
        for (const std::string& line : wrapLines(define_(word), lineChars_)) {
            out_.text += "   " + std::string(kDefinition) + line + "</color>\n";
            out_.lines.push_back(place);
        }
    }

    WordListText take() { return std::move(out_); }

private:
    const std::vector<Path>& paths_;
    int chosen_;
    const std::function<std::string(const std::string&)>& define_;
    std::size_t lineChars_;
    const std::string& soleFinder_;
    WordListText out_;
};

} // namespace

std::size_t lineCharsFor(float width, float fontSize, float indent) {
    // The average width of a character, in font sizes.
    constexpr float kCharWidth = 0.55f;
    // `indent` is counted in characters. Width 230, font size 20 and indent 3 give 230 / 11 - 3 =
    // 17.9, so 17. The minimum of 12 is applied before the cast, because converting a negative
    // float to an unsigned type is undefined.
    return static_cast<std::size_t>(
        std::max(12.0f, std::floor(width / (kCharWidth * fontSize) - indent)));
}

// Fills each line with as many words as fit, measuring in bytes. With width 4, "a bb ccc" gives "a
// bb" and "ccc". A word longer than the width is not split and takes a line of its own.
std::vector<std::string> wrapLines(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        if (to == std::string::npos) {
            to = text.size();
        }
        const std::string w = text.substr(from, to - from);
        from = to + 1;
        // Consecutive, leading or trailing spaces produce empty pieces, which are dropped.
        if (w.empty()) {
            continue;
        }
        if (!line.empty() && line.size() + 1 + w.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += line.empty() ? w : " " + w;
    }
    // Empty text still gives one empty line, so the result is never empty.
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
}

WordListText wordListOf(const std::vector<Path>& paths, const std::vector<std::string>& foundOrder,
                        int chosen, const std::function<std::string(const std::string&)>& define,
                        std::size_t lineChars, const std::string& soleFinder) {
    // These hold indices into `paths`, not words, as the line table needs them. isExtra is tested
    // first, so an extra word is listed as extra whatever isSeen says.
    std::vector<int> found, missed, extra;
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        const Path& p = paths[static_cast<std::size_t>(i)];
        if (!p.word || p.word->empty()) {
            continue; // a path from outside without its word has nothing to list
        }
        (p.isExtra ? extra : p.isSeen ? found : missed).push_back(i);
    }
    // A word not in foundOrder gets foundOrder.size(), which places it after all the listed ones:
    // with two words listed, they rank 0 and 1 and an unlisted one 2. The stable sort keeps equal
    // ranks in path order.
    const auto orderOf = [&](int place) {
        const auto at = std::find(foundOrder.begin(), foundOrder.end(),
                                  *paths[static_cast<std::size_t>(place)].word);
        return at - foundOrder.begin();
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](int a, int b) { return orderOf(a) < orderOf(b); });

    Builder b(paths, chosen, define, lineChars, soleFinder);
    b.heading("Found (" + std::to_string(found.size()) + ")");
    int n = 0;
    for (int place : found) {
        b.entry(place, std::to_string(++n) + ". " + *paths[static_cast<std::size_t>(place)].word,
                nullptr, true);
    }
    // Missed and extra words stay in path order and are not numbered. Missed ones pass false for
    // the finder, or soleFinder would be credited with words nobody found.
    b.heading("Missed (" + std::to_string(missed.size()) + ")");
    for (int place : missed) {
        b.entry(place, *paths[static_cast<std::size_t>(place)].word, kMissed, false);
    }
    b.heading("Extra words (" + std::to_string(extra.size()) + ")");
    for (int place : extra) {
        b.entry(place, *paths[static_cast<std::size_t>(place)].word, kExtra, true);
    }
    return b.take();
}

} // namespace lexidice
