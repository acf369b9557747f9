/*
 * Packs the settings that define a board into a twelve-character code that players can type, and
 * reads such a code back. Encoding checks the ranges, joins the fields into one 55-bit number,
 * cuts it into eleven base-32 digits and appends a check digit; decoding undoes this in reverse
 * order and then tests whether this game can lay the board. The two must change together, since
 * the field order and widths are the format. The functions share only constants, and a decoded
 * board reaches a match through applyBoardCode.
 */
#include "match/board_code.h"

#include "match/field_size.h"
#include "match/match_options.h"
#include "persistent/word_sets.h"

#include <array>
#include <fmt/format.h>

namespace lexidice {

namespace {

// A character's position is its value, so 'A' is 10 and 'Z' is 31. I, L, O and U are left out;
// valueOf reads the first three as digits and refuses U.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
constexpr std::size_t kDataChars = kBoardCodeLength - 1;

// The payload, most significant first, 55 bits in 11 characters: the dictionary version
// leads, so that the first character alone tells two dictionaries apart.
constexpr int kVersionBits = 5;
constexpr int kWordSetBits = 3;
// Holds the size as its distance from kSmallestField, so playable sizes may span at most 16
// values.
constexpr int kSizeBits = 4;
constexpr int kFaceLetterBits = 8;
constexpr int kSeedBits = 34;
// The bare 1 is the diagonals flag: 5 + 3 + 4 + 1 + 8 + 34 = 55 bits, exactly eleven characters of
// five.
static_assert(kVersionBits + kWordSetBits + kSizeBits + 1 + kFaceLetterBits + kSeedBits ==
              5 * static_cast<int>(kDataChars));
static_assert(kBoardCodeSeeds == std::uint64_t{1} << kSeedBits);

constexpr std::uint64_t mask(int bits) {
    return (std::uint64_t{1} << bits) - 1;
}

/// The value of a typed character; −1 for one that is no part of a code.
int valueOf(char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (c == 'O') {
        c = '0';
    } else if (c == 'I' || c == 'L') {
        c = '1';
    }
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

/// Luhn mod 32 over `values`, read from the right with the check character's place first
/// doubled (the check is then the value that makes the whole sum 0 mod 32).
int luhnSum(const std::array<int, kBoardCodeLength>& values, std::size_t count, int factor) {
    int sum = 0;
    for (std::size_t i = count; i-- > 0;) {
        const int addend = factor * values[i];
        // Adds the base-32 digits of the product: a doubled 20 gives 40, which counts as 1 + 8 =
        // 9. Doubling this way maps the 32 values onto 32 different ones, so a single wrong
        // character always changes the sum.
        sum += addend / kBase + addend % kBase;
        factor = factor == 2 ? 1 : 2;
    }
    return sum % kBase;
}

BoardCodeError mistyped() {
    return {BoardCodeError::Kind::Mistyped,
            "This board code is mistyped: check its twelve characters and type it again."};
}

} // namespace

// Finds the smallest letter count that reaches `density`: on size 4 a density of 0.6 gives 10, as
// 9/16 falls short and 10/16 does not. The count stops at 256, one past what the code can hold,
// and encodeBoardCode refuses that as it refuses 0.
int faceLettersFor(float density, int size) {
    const auto cells = static_cast<float>(size * size);
    int k = 0;
    // The generator's own test, in floats: a face is done when letters / cells ≥ density.
    while (static_cast<float>(k) / cells < density &&
           k <= static_cast<int>(mask(kFaceLetterBits))) {
        ++k;
    }
    return k;
}

// Uses the same float division as faceLettersFor, so a count turned into a density comes back as
// the same count.
float densityFor(int faceLetters, int size) {
    return static_cast<float>(faceLetters) / static_cast<float>(size * size);
}

std::optional<std::string> encodeBoardCode(const BoardCode& b) {
    // Values out of range are refused, not cut, because extra bits would spill into the
    // neighbouring field when joined.
    if (b.seed >= kBoardCodeSeeds || !isPlayableFieldSize(b.size) || b.faceLetters < 1 ||
        b.faceLetters > static_cast<int>(mask(kFaceLetterBits)) || b.wordset < 0 ||
        b.wordset > static_cast<int>(mask(kWordSetBits)) || b.dictVersion < 0 ||
        b.dictVersion > static_cast<int>(mask(kVersionBits))) {
        return std::nullopt;
    }
    std::uint64_t v = static_cast<std::uint64_t>(b.dictVersion);
    v = (v << kWordSetBits) | static_cast<std::uint64_t>(b.wordset);
    v = (v << kSizeBits) | static_cast<std::uint64_t>(b.size - kSmallestField);
    v = (v << 1) | (b.diagonals ? 1U : 0U);
    v = (v << kFaceLetterBits) | static_cast<std::uint64_t>(b.faceLetters);
    v = (v << kSeedBits) | b.seed;
    std::array<int, kBoardCodeLength> values{};
    // Fills from the right with the lowest five bits each time, which leaves the dictionary
    // version as the first character.
    for (std::size_t i = kDataChars; i-- > 0;) {
        values[i] = static_cast<int>(v & mask(5));
        v >>= 5;
    }
    // A sum of 27 gives the check 5. The outer remainder turns 32 into 0 when the sum is already
    // 0.
    values[kDataChars] = (kBase - luhnSum(values, kDataChars, 2)) % kBase;
    std::string code;
    for (const int value : values) {
        code += kAlphabet[static_cast<std::size_t>(value)];
    }
    return code;
}

std::variant<BoardCode, BoardCodeError> decodeBoardCode(std::string_view text, int dictVersion) {
    std::array<int, kBoardCodeLength> values{};
    std::size_t count = 0;
    for (const char c : text) {
        if (c == ' ' || c == '-') {
            continue;
        }
        const int value = valueOf(c);
        // The count is tested before storing, so a thirteenth character is refused instead of
        // written past the array.
        if (value < 0 || count == kBoardCodeLength) {
            return mistyped();
        }
        values[count++] = value;
    }
    // The factor starts at 1 here because the check character is now the rightmost; each data
    // character thus keeps the factor it had in encoding.
    if (count != kBoardCodeLength || luhnSum(values, kBoardCodeLength, 1) != 0) {
        return mistyped();
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < kDataChars; ++i) {
        v = (v << 5) | static_cast<std::uint64_t>(values[i]);
    }
    BoardCode b;
    // Fields come off the low end, last packed first. After 50 bits are shifted out only the
    // version is left, so it needs no mask.
    b.seed = v & mask(kSeedBits);
    v >>= kSeedBits;
    b.faceLetters = static_cast<int>(v & mask(kFaceLetterBits));
    v >>= kFaceLetterBits;
    b.diagonals = (v & 1U) != 0;
    v >>= 1;
    b.size = static_cast<int>(v & mask(kSizeBits)) + kSmallestField;
    v >>= kSizeBits;
    b.wordset = static_cast<std::int32_t>(v & mask(kWordSetBits));
    v >>= kWordSetBits;
    b.dictVersion = static_cast<int>(v);
    // Tested before playability, so that a code from another dictionary gets this message even if
    // its word set is unknown here.
    if (b.dictVersion != dictVersion) {
        return BoardCodeError{
            BoardCodeError::Kind::OtherDictionary,
            fmt::format("This board code was made with another dictionary (version {}; this "
                        "game has version {}), so it cannot give the same board.",
                        b.dictVersion, dictVersion)};
    }
    // A correct check digit does not rule these out: the bits can also hold zero letters, an
    // unused word set number or a size that is not playable.
    if (!isPlayableFieldSize(b.size) || b.faceLetters < 1 || wordSet(b.wordset) == nullptr) {
        return BoardCodeError{BoardCodeError::Kind::Unplayable,
                              "This board code names a board this game cannot lay."};
    }
    return b;
}

void applyBoardCode(const BoardCode& board, MatchOptions& options) {
    options.fieldsz = board.size;
    options.density = densityFor(board.faceLetters, board.size);
    options.allow_slash = board.diagonals;
    options.wordset = board.wordset;
    options.seed = board.seed;
}

std::string describeBoard(const BoardCode& board) {
    const WordSet* set = wordSet(board.wordset);
    return fmt::format("{0} \u00d7 {0}, {1}, {2}", board.size,
                       set != nullptr ? set->name : std::string_view("?"),
                       board.diagonals ? "diagonals" : "rows and columns");
}

// Puts the dash before every fourth character except the first, so none trails: 0123456789AB
// becomes 0123-4567-89AB. decodeBoardCode skips the dashes.
std::string groupedBoardCode(std::string_view code) {
    std::string out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            out += '-';
        }
        out += code[i];
    }
    return out;
}

} // namespace lexidice
