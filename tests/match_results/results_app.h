// Helpers over MatchApp for playing a match to its end, leaving it and reading its record.
#pragma once

#include "match_app.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace results_test {

/// Confirms every laid word still hidden; the last one wins the match.
void findAllWords(match_test::MatchApp& m);
/// Confirms the first `n` laid words.
void findWords(match_test::MatchApp& m, std::size_t n);
/// Confirms a word that is in no dictionary: one error.
void makeError(match_test::MatchApp& m);
/// Fires the pointer-click actions of the control `name`.
void click(match_test::MatchApp& m, const std::string& name);
/// Runs frames until the match screen has gone (the menu is loading or loaded).
bool runUntilLeft(match_test::MatchApp& m, double timeout = 20);
/// Every row of the records table, column name → value as text.
std::vector<std::map<std::string, std::string>> recordRows(match_test::MatchApp& m);
/// The saved games of the data folder.
std::vector<std::filesystem::path> savedGames(match_test::MatchApp& m);

} // namespace results_test
