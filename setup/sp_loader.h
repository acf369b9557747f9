// SPLoader: the single-player setup controller on the object "spmgr". It outlives the
// change to the match screen, whose controller reads the chosen options from it and
// treats the match as single player because the object exists.
#pragma once

#include "engine/component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lexidice {

class SPLoader : public engine::ComponentOf<SPLoader> {
public:
    static constexpr const char* kTypeName = "SPLoader";

    std::string pname = "Player 1";
    bool allow_hints = false;
    bool allow_slash = false;
    bool errlim = false;
    bool timlim = false;
    /// A saved game is being resumed; `loaded_file` is its full path.
    bool is_continue = false;
    std::string loaded_file;
    int fieldsz = 3;
    float density = 0.15f;
    int e_lim_val = -1;   ///< errors, −1 none
    float t_lim_val = -1; ///< minutes, −1 none
    /// The match's random seed; none draws one at match start.
    std::optional<std::uint64_t> seed;

    /// Takes every option above from `other` (components cannot be assigned whole).
    void copyOptionsFrom(const SPLoader& other);

    /// Screen-file fields of the same names (a test screen can carry a ready setup).
    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
};

} // namespace lexidice
