// The largest values a match state can hold when the game made it: field size, list length,
// string lengths, preview size, times and counters. A state beyond them comes from a damaged file
// or a hostile peer, never from the game, so the state's rules (state_rules.h) refuse it, for
// saved games and for the host's state alike, before anything sized by it is built. Each bound is
// generous (well above what play reaches) but finite. Needs no engine.
#pragma once

#include "match/field_size.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace lexidice::limits {

/// A trace runs along one line of a face and takes each die of the line once; a laid word lies
/// along a line too. So a word has at most as many letters, and a path as many cells, as the
/// edge of the largest field.
inline constexpr std::size_t kLongestWord = static_cast<std::size_t>(kLargestField);

/// Words are upper-case letters, one byte each in UTF-8; four bytes a letter leaves room for
/// any letter a dictionary may hold.
inline constexpr std::size_t kLongestWordBytes = 4 * kLongestWord;

/// The setup screen takes 16 characters; a networked player's name comes from the lobby. 256
/// bytes hold 64 four-byte characters.
inline constexpr std::size_t kLongestNameBytes = 256;

/// The field pattern hash: 32 hexadecimal digits.
inline constexpr std::size_t kHashLength = 32;

/// The version mark ("20.09.18") and the scoring rule's name ("DEFAULT").
inline constexpr std::size_t kLongestMarkBytes = 64;

/// Laid words: the generator stops a face once its letters cover the density (at most all
/// N × N cells), each word taking at least 3 of them, so a field of 12 has fewer than 320. Extra
/// words are distinct dictionary words found one at a time by tracing: 16 384 in all, one every
/// five seconds for a day without a pause, is far beyond any match.
inline constexpr std::size_t kMostPaths = 16384;

/// `_items` of the platform's generic list: its capacity doubles when full, so it is less than
/// twice the number of paths.
inline constexpr std::size_t kMostListSlots = 2 * kMostPaths;

/// Bytes of an RGB24 picture of w × h pixels with its chain of reduced levels down to 1 × 1
/// (the preview's layout).
constexpr std::size_t previewChainBytes(std::size_t w, std::size_t h) {
    if (w == 0 || h == 0) {
        return 0;
    }
    std::size_t total = 0;
    for (;;) {
        total += w * h * 3;
        if (w == 1 && h == 1) {
            return total;
        }
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

/// The preview is the upper-right ⌊W/4⌋ × ⌊3H/10⌋ pixels of the window's last frame, with its
/// level chain. The window is at most a screen: 7680 × 4320 (8K), either way up, is larger than
/// any display the game runs on.
inline constexpr std::size_t
    kLargestPreviewBytes = previewChainBytes(7680 / 4, 3 * 4320 / 10) >
                                   previewChainBytes(4320 / 4, 3 * 7680 / 10)
                               ? previewChainBytes(7680 / 4, 3 * 4320 / 10)
                               : previewChainBytes(4320 / 4, 3 * 7680 / 10);

/// Play time in seconds: the record keeps it as an int32 of whole seconds (68 years).
inline constexpr double kLongestPlayTime = std::numeric_limits<std::int32_t>::max();

/// Time limit in minutes (−1: none). The setup screen offers up to a day and --match takes any
/// count; a year is beyond any match.
inline constexpr float kLongestTimeLimit = 366.0f * 24.0f * 60.0f;

/// Hints used: one per laid word at most, and one more that finds none left.
inline constexpr std::int32_t kMostHints = static_cast<std::int32_t>(kMostPaths) + 1;

/// The largest stream of a state within these limits, with room to spare: a preview, the most
/// paths with their words, cells and names, and the per-cell arrays of the largest field. A file
/// or message beyond it is refused before it is read.
inline constexpr std::size_t kLargestStateStream = 32u << 20;

/// Memory the reader may take per byte of a state's stream. The objects of a real state take at
/// most 9 (a state of the most paths; a preview takes 1), so a damaged stream can make the
/// reader take at most this much more than its own size.
inline constexpr std::size_t kMemoryPerStreamByte = 16;

static_assert(kLargestPreviewBytes + kMostPaths * (kLongestWordBytes + kLongestNameBytes + 128) <
                  kLargestStateStream,
              "a state within the limits must fit the largest stream");

} // namespace lexidice::limits
