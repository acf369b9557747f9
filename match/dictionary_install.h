// Where a match reads its dictionary from. The resource is copied into the data folder only
// when the copy there is missing or differs from it, through a temporary file renamed into
// place: a copy is never half written, and a copy another running game has open is never
// changed under it. Where the data folder cannot take the copy, the installed resource is
// read where it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace lexidice {

struct DictionaryInstall {
    /// The file to open, for reading only.
    std::filesystem::path file;
    /// `file` is the installed resource itself: the data folder could not take the copy.
    bool inPlace = false;
    /// Why the copy could not be written; with inPlace false there is nothing to open.
    std::string why;
    bool usable() const { return why.empty() || inPlace; }
};

/// The copy of the resource `stem` ("mwnn") in the data folder as `copyName` ("mwnn.dat"),
/// written only when it is missing or differs. nullopt when there is no such resource.
std::optional<DictionaryInstall> installDictionary(engine::App& app, std::string_view stem,
                                                   const std::filesystem::path& copyName);

/// True the first time this App asks: the notice that the dictionary is read in place is
/// shown once per run, not at every match.
bool firstInPlaceNotice(engine::App& app);

} // namespace lexidice
