/*
 * Picks the words of a player's title from threshold ladders and formats whole numbers with
 * commas. rankTitle sends its averages and match count through one ladder each and joins the words
 * in a fixed order. In a ladder the first step that fits wins, so the order of its tests matters.
 * A word brings its own trailing space, so an empty word leaves no gap.
 */
#include "records/rank_title.h"

#include <cmath>
#include <cstdlib>

namespace lexidice {

namespace {

const char* sizeWord(float s) {
    if (s >= 10.0f) {
        return "GREAT ";
    }
    if (s >= 7.0f) {
        return "BIG ";
    }
    if (s >= 5.0f) {
        return "NORMAL ";
    }
    if (s >= 4.0f) {
        return "SMALL ";
    }
    return s >= 3.0f ? "TINY " : "";
}

const char* errorWord(float e) {
    if (e < 3.0f) {
        return "UNERRING ";
    }
    if (e < 6.0f) {
        return "WIMP ";
    }
    if (e < 9.0f) {
        return "HASTY ";
    }
    // An undefined average (NaN) fails every test above and lands here too.
    return e < 15.0f ? "INACCURATE " : "ERRING ";
}

/// `c` is the share of the cube's cells the player's words covered.
const char* careWord(float c) {
    if (c <= 0.25f) {
        return "UNFOCUSED ";
    }
    if (c > 0.25f && c < 0.45f) {
        return "NEGLIGENT ";
    }
    if (c >= 0.45f && c < 0.8f) {
        return "DECENT ";
    }
    return c >= 0.8f ? "METICULOUS " : ""; // NaN: no word
}

const char* experienceWord(int n) {
    static constexpr struct {
        int below;
        const char* word;
    } kSteps[] = {{4, "NEWCOMER "},    {16, "BEGINNER "},  {32, "YOUNGSTER "},
                  {64, "JOURNEYMAN "}, {128, "MASTER "},   {256, "PROFESSIONAL "},
                  {512, "SAGE "},      {1024, "OLD SAGE "}};
    // The bounds ascend, so the first one above n decides: 4 matches give BEGINNER, and 1024 falls
    // through to ROBOT.
    for (const auto& step : kSteps) {
        if (n < step.below) {
            return step.word;
        }
    }
    return "ROBOT ";
}

} // namespace

std::string rankTitle(float averageSize, float averageErrors, float averageLetters, int matches) {
    // The cells of six square faces: size 5 gives 150, so 60 letters are a share of 0.4,
    // NEGLIGENT. Size 0 with no letters divides 0 by 0, and careWord answers that NaN with no
    // word.
    const float cells = 6.0f * averageSize * averageSize;
    std::string title = sizeWord(averageSize);
    title += errorWord(averageErrors);
    title += careWord(averageLetters / cells);
    title += experienceWord(matches);
    // The one title that the scale replaces by another.
    if (title == "TINY UNERRING UNFOCUSED NEWCOMER ") {
        // The comparison covers the whole text with its last space, so rewording a ladder above
        // would switch this replacement off.
        title = "TINY ERRING UNFOCUSED NEWCOMER ";
    }
    return title;
}

std::string groupedNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    const long long n = std::llround(value);
    std::string digits = std::to_string(std::llabs(n));
    // Going from the right keeps the positions still to come valid: 10500200 gets commas at 5 and
    // then 2. The test i > 0 keeps a comma off the front of 100.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, ',');
    }
    // The sign goes on last, as it would otherwise count as a digit and -100 would become "-,100".
    return n < 0 ? "-" + digits : digits;
}

} // namespace lexidice
