/*
 * Fills a set of match options, either whole from another component or one field at a time from
 * JSON. Both functions name the members by hand, so a new option must be added to the copy as
 * well, or the target silently keeps its old value.
 */
#include "match/match_options.h"

#include <nlohmann/json.hpp>

namespace lexidice {

void MatchOptions::copyOptionsFrom(const MatchOptions& o) {
    pname = o.pname;
    allow_hints = o.allow_hints;
    allow_slash = o.allow_slash;
    errlim = o.errlim;
    timlim = o.timlim;
    is_continue = o.is_continue;
    loaded_file = o.loaded_file;
    fieldsz = o.fieldsz;
    density = o.density;
    e_lim_val = o.e_lim_val;
    t_lim_val = o.t_lim_val;
    wordset = o.wordset;
    seed = o.seed;
}

// The keys errlim, timlim, is_continue and loaded_file give false like an unknown key. A value
// that cannot be converted makes get throw before the assignment, so the member is unchanged.
bool MatchOptions::loadOption(const std::string& key, const nlohmann::json& value) {
    if (key == "pname") {
        pname = value.get<std::string>();
    } else if (key == "allow_hints") {
        allow_hints = value.get<bool>();
    } else if (key == "allow_slash") {
        allow_slash = value.get<bool>();
    } else if (key == "fieldsz") {
        fieldsz = value.get<int>();
    } else if (key == "density") {
        density = value.get<float>();
    } else if (key == "e_lim_val") {
        e_lim_val = value.get<int>();
    } else if (key == "t_lim_val") {
        t_lim_val = value.get<float>();
    } else if (key == "wordset") {
        wordset = value.get<std::int32_t>();
    } else if (key == "seed") {
        seed = value.get<std::uint64_t>();
    } else {
        return false;
    }
    return true;
}

} // namespace lexidice
