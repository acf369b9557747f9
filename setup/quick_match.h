// A single-player match started from the command line ("--match size=5,density=0.15"):
// builds what the menu and the setup screen would leave behind, the objects "settings"
// and "spmgr", so that the match screen starts as after the setup screen.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {
class App;
}

namespace lexidice {

class SPLoader;

/// A quick-match string that cannot be read; the message names the bad part.
class QuickMatchError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The screen a quick match opens.
inline constexpr const char* kMatchScreen = "Scenes/wcube";

/// Reads "key=value,..." (size, density, hints, diagonals, errors, minutes, name, words, seed,
/// code) into `loader`; keys left out keep the setup screen's defaults, and a key sets over
/// what an earlier one set ("code=" sets size, density, diagonals, words and seed). "resume=FILE",
/// last, resumes that saved game (the rest of the string is the file). Throws QuickMatchError.
void parseQuickMatch(const std::string& settings, SPLoader& loader);

/// Makes "settings" (when absent) and a fresh "spmgr" from `settings`; returns the screen to
/// load. Throws QuickMatchError and leaves the world as it was on a bad string.
std::string prepareQuickMatch(engine::App& app, const std::string& settings);

} // namespace lexidice
