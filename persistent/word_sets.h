// The word sets a field's words are laid from, by the number a record keeps as `wordset`
// (docs/word-sets.md). Set 0 is the list every record before word sets was laid from, so its
// number must never change meaning; new sets take new numbers. Every set is its own
// enciphered resource; traced words are judged against the extra-word dictionary, which
// holds the words of every set.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lexidice {

struct WordSet {
    std::int32_t number;
    /// What the setup screen and the records filter call it.
    std::string_view name;
    /// The short form the records list shows in its narrow column.
    std::string_view label;
    /// The `--match words=` value.
    std::string_view key;
    /// The resource ("mwnn" → mwnn.bytes) and its copy in the data folder.
    std::string_view stem;
    std::string_view copyName;
};

/// The extra-word dictionary: every word of every set, the blocked ones listed in BLOCKED.
inline constexpr std::string_view kExtraWordsStem = "mwnnx";
inline constexpr std::string_view kExtraWordsCopy = "mwnnx.dat";

/// Every set, in the order of the setup screen's choice (which is not number order).
std::span<const WordSet> wordSets();
/// The set numbered `number`; null for a number no set has (a record of a later version).
const WordSet* wordSet(std::int32_t number);
/// The set whose `key` or number text is `text`; null when none is.
const WordSet* wordSetByKey(std::string_view text);
/// The position of set `number` in wordSets(); 0 (Standard) for an unknown number.
std::size_t wordSetIndex(std::int32_t number);
/// What the records list shows for `number`: the set's label, or the number itself.
std::string wordSetLabel(std::int32_t number);

} // namespace lexidice
