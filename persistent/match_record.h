// MatchRecord: one finished match, the row the records store writes into `matches`.
#pragma once

#include <cstdint>
#include <string>

namespace lexidice {

/// One finished match as saveRecord writes it; the date is set by the database.
struct MatchRecord {
    std::string md5;
    std::string name;
    std::int32_t score = 0;
    std::int32_t size = 0;
    std::int32_t errors = 0;
    std::int32_t limit_of_errors = -1; ///< −1: none
    std::int32_t time_in_match = 0;    ///< whole seconds
    std::int32_t timelim = -1;         ///< whole minutes, −1: none
    std::int32_t count_of_players = 1;
    std::int32_t position = 1;
    std::string rule = "DEFAULT";
    std::string lang = "eng";
    std::int32_t wordset = 0;
    std::int32_t count_of_hints = 0;
    std::int32_t directions = 15;
    std::int32_t end_state = 0; ///< 1 won, 0 lost
    std::int32_t wc = 0;
    std::int32_t lc = 0;
    std::int32_t xc = 0;
};

} // namespace lexidice
