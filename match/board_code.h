// Board codes: twelve characters that name one field, so that a friend can play the very same
// board. A code holds what the field generator's result depends on (seed, size, the density as
// the letters a face needs, directions, word set) and the dictionary version it was laid from;
// hints, limits and the player's name are not part of a board. The characters are Crockford's
// base 32 (no I, L, O or U; those three letters read as 1, 1 and 0), the last one a
// Luhn mod 32 check character, which catches every single mistyped character.
#pragma once

#include "match/match_rng.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lexidice {

class MatchOptions;

struct BoardCode {
    std::uint64_t seed = 0;
    int size = 3;
    /// Letters a face must hold before the generator goes to the next face: the smallest k with
    /// k / (size × size) ≥ density, which is all of the density that decides the field.
    int faceLetters = 1;
    bool diagonals = false;
    std::int32_t wordset = 0;
    int dictVersion = 0;
};

/// Characters of a code, the check character included.
inline constexpr std::size_t kBoardCodeLength = 12;
/// Seeds a code can hold: every seed a match draws.
inline constexpr std::uint64_t kBoardCodeSeeds = MatchRng::kDrawnSeeds;

/// Why a typed code was refused, and the message the player is shown.
struct BoardCodeError {
    enum class Kind { Mistyped, OtherDictionary, Unplayable };
    Kind kind;
    std::string message;
};

/// The code of `board`; none when a value does not fit (a seed from outside the code's range,
/// a size or density no code can hold).
std::optional<std::string> encodeBoardCode(const BoardCode& board);

/// Reads a typed code (case, spaces and hyphens do not matter); refuses a mistyped one and one
/// made with a dictionary version other than `dictVersion`.
std::variant<BoardCode, BoardCodeError> decodeBoardCode(std::string_view text, int dictVersion);

/// The face letters the generator's density test needs for `density` on a size × size field.
int faceLettersFor(float density, int size);
/// The density that makes the generator stop each face at exactly `faceLetters` letters.
float densityFor(int faceLetters, int size);

/// Sets the options a board depends on (size, density, directions, word set, seed) to `board`'s;
/// the others (hints, limits, name) stay.
void applyBoardCode(const BoardCode& board, MatchOptions& options);
/// "6 × 6, Familiar (US), diagonals": what a code lays, for the setup screen.
std::string describeBoard(const BoardCode& board);

/// "ABCD-EFGH-JKMN": a code in groups of four, as shown to the player.
std::string groupedBoardCode(std::string_view code);

} // namespace lexidice
