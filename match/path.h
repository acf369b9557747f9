// Path: one word on the field — its text and the cells of its letters in letter order, with the
// flags that tell a laid word from an extra word and a found word from one still hidden.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexidice {

struct Path {
    std::optional<std::string> word; ///< upper case, as laid or as traced
    std::vector<std::int16_t> x;     ///< column of each letter's cell
    std::vector<std::int16_t> y;     ///< row of each letter's cell
    std::int16_t face = 0;           ///< 1–6 for a laid word, 0 for a traced one
    std::optional<std::string> user; ///< who found it; empty for laid words in single player
    bool isExtra = false;            ///< traced, in the dictionary, not laid
    bool isSeen = false;             ///< found
    std::int32_t ptr = 0;            ///< cells added so far

    Path() = default;

    /// A path of `sz` cells, all (0, 0), none added yet.
    explicit Path(int sz);

    /// Stores the next cell: x[ptr] = X, y[ptr] = Y, then ptr + 1. Past the last cell it throws
    /// std::out_of_range (callers size a path to its word, so none gets there).
    void Add(int X, int Y);

    friend bool operator==(const Path&, const Path&) = default;
};

} // namespace lexidice
