/*
 * Looks word sets up in one constant table, by number, by key text or by position. The pointers
 * and the span handed out refer to that static table, so they stay valid for the whole run.
 */
#include "persistent/word_sets.h"

#include <array>
#include <string>

namespace lexidice {

namespace {

// clang-format off
constexpr std::array<WordSet, 4> kSets{{
    {1, "Familiar (US)", "Fam", "familiar", "mwnn1", "mwnn1.dat"},
    {0, "Standard (US)", "Std", "standard", "mwnn",  "mwnn.dat"},
    {2, "Large (US)",    "Lrg", "large",    "mwnn2", "mwnn2.dat"},
    {3, "Standard (UK)", "UK",  "british",  "mwnn3", "mwnn3.dat"},
}};
// clang-format on

} // namespace

std::span<const WordSet> wordSets() {
    return kSets;
}

const WordSet* wordSet(std::int32_t number) {
    for (const WordSet& s : kSets) {
        if (s.number == number) {
            return &s;
        }
    }
    return nullptr;
}

const WordSet* wordSetByKey(std::string_view text) {
    for (const WordSet& s : kSets) {
        // The number matches only in its plain decimal form: "2" finds Large (US), "02" does not.
        if (s.key == text || std::to_string(s.number) == text) {
            return &s;
        }
    }
    return nullptr;
}

std::size_t wordSetIndex(std::int32_t number) {
    for (std::size_t i = 0; i < kSets.size(); ++i) {
        if (kSets[i].number == number) {
            return i;
        }
    }
    // Position 1 holds set 0, Standard (US), so an unknown number such as 9 selects that entry.
    return 1;
}

std::string wordSetLabel(std::int32_t number) {
    const WordSet* s = wordSet(number);
    return s != nullptr ? std::string(s->label) : std::to_string(number);
}

} // namespace lexidice
