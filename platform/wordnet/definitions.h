// Definitions: the short definition of an English word from the WordNet database on the
// machine, for the found-word list. The library keeps its open files and answers in process-wide
// state, so every call into it is serialised here; a lookup reads two small index and data
// records (bench/definitions measures it) and is made on the main thread, on the player's
// request. A missing database is told once through `warn`; every lookup then answers none.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lexidice::wordnet {

class Definitions {
public:
    using Warn = std::function<void(const std::string& line)>;

    /// `folder` holds the database (index.noun, data.noun, …); it is opened at the first lookup.
    /// The library opens one database per process: every Definitions that finds its files uses
    /// the folder of the first one opened.
    explicit Definitions(std::filesystem::path folder = defaultFolder(), Warn warn = {});

    /// The first sense's gloss of `word` (any case; an inflected form is looked up by its base
    /// form, nouns first, then verbs, adjectives and adverbs), without its examples; none when
    /// WordNet does not know the word or the database is missing.
    std::optional<std::string> define(std::string_view word);
    /// Whether the database could be opened (opens it when not tried yet).
    bool available();

    /// $WNSEARCHDIR when set, else Debian's /usr/share/wordnet.
    static std::filesystem::path defaultFolder();

private:
    bool open();

    std::filesystem::path folder_;
    Warn warn_;
    bool tried_ = false;
    bool open_ = false;
};

} // namespace lexidice::wordnet
