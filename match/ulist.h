// UList: one standings row for a player whose networked player object has gone away; the match
// controller keeps these rows (as Cmgr::UList) and shows them after the players still present.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <utility>

namespace lexidice {

struct UList {
    std::int32_t wc = 0; ///< words found
    std::int32_t ec = 0; ///< errors
    std::int32_t hc = 0; ///< hints used
    std::int32_t xc = 0; ///< extra words
    std::int32_t sc = 0; ///< score
    std::string playerName = "no_name";
    glm::vec4 playerColor{1.0f, 1.0f, 1.0f, 1.0f}; ///< RGBA, white

    UList() = default;

    /// The row of player `p` with colour `c` and counters words, errors, hints, extras, score.
    UList(std::string p, glm::vec4 c, std::int32_t w, std::int32_t e, std::int32_t h,
          std::int32_t x, std::int32_t s)
        : wc(w), ec(e), hc(h), xc(x), sc(s), playerName(std::move(p)), playerColor(c) {}

    friend bool operator==(const UList&, const UList&) = default;
};

} // namespace lexidice
