// MatchOptions: the options a match starts with, as the match controller reads them from the
// object that outlives the change to the match screen ("spmgr" in single player). The setup
// screen's SPLoader provides them, and so will the lobby; the controller names neither.
#pragma once

#include "engine/component.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace lexidice {

class MatchOptions : public engine::Component {
public:
    std::string pname = "Player 1";
    bool allow_hints = false;
    bool allow_slash = false;
    bool errlim = false;
    bool timlim = false;
    /// Starting resumes `loaded_file` instead of making a new field.
    bool is_continue = false;
    /// Full path of the chosen saved game; empty when none is chosen.
    std::string loaded_file;
    int fieldsz = 3;
    float density = 0.15f;
    int e_lim_val = -1;   ///< errors, −1 none
    float t_lim_val = -1; ///< minutes, −1 none
    /// The word set the field's words are laid from (word_sets.h); 0 is Standard.
    std::int32_t wordset = 0;
    /// The match's random seed; none draws one at match start.
    std::optional<std::uint64_t> seed;

    /// Takes every option above from `other` (components cannot be assigned whole).
    void copyOptionsFrom(const MatchOptions& other);
    /// Reads the screen-file field `key` when it is one of the options; false otherwise.
    bool loadOption(const std::string& key, const nlohmann::json& value);

protected:
    MatchOptions() = default;
    MatchOptions(const MatchOptions&) = default;
};

} // namespace lexidice
