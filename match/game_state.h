// GameState: everything a match needs to be shown, resumed here or rebuilt on another device —
// the letters, the words laid and found, the counters, the limits and the home positions of the
// view. The member order is the order of the saved-game and host-to-client stream
// (match/state_stream.h); keep the two in step.
#pragma once

#include "match/md_array.h"
#include "match/path.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexidice {

/// The version mark the match controller puts into every state it makes at match start.
inline constexpr std::string_view kStateVersion = "20.09.18";

/// Direction modes: rows and columns only, or diagonals too.
inline constexpr std::int32_t kDirStraight = 15;
inline constexpr std::int32_t kDirDiagonal = 255;

struct GameState {
    std::optional<std::string> md5;     ///< field pattern hash, 32 hex digits; empty before
    std::optional<std::string> version; ///< kStateVersion once the controller made the state
    std::optional<std::string> me;      ///< local player's name
    std::optional<std::string> rule = "DEFAULT";
    std::int32_t score = 0;
    std::int32_t sz = 0; ///< N, cells along a face's edge
    std::int32_t hintcnt = 0;
    std::int32_t extrascnt = 0;
    std::int32_t errcnt = 0;
    std::int32_t errlim = 0; ///< below 1: no limit
    bool allow_hints = false;
    bool isHintable = false;
    bool guessedAll = false;
    std::optional<std::string> hint_word;
    std::int32_t dir = kDirStraight;
    std::optional<MdArray<bool, 2>> isBack; ///< [row, column]
    double play_time = 0;                   ///< seconds
    float t_lim = 0;                        ///< minutes, −1 none
    std::vector<Path> lst; ///< laid words in laying order, then extra words; never null
    std::optional<MdArray<char16_t, 3>> sym;          ///< [x, y, face 0–5]
    std::optional<std::vector<std::uint8_t>> preview; ///< RGB24 picture with its level chain
    glm::vec3 mcam_vec{0.0f};
    glm::vec3 smcam_vec{0.0f};
    glm::vec3 fld_vec{0.0f};
    std::optional<MdArray<glm::vec3, 3>> angles; ///< [row, column, k]: die (k 0), faces 1–6
    bool loaded = false;

    friend bool operator==(const GameState&, const GameState&) = default;
};

} // namespace lexidice
