// Helpers over the game harness for playing a match to its end, leaving it and reading its record.
#pragma once

#include "game_app.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace results_test {

/// Confirms every laid word still hidden; the last one wins the match.
void findAllWords(testing_support::GameApp& m);
/// Confirms the laid word `p`.
void findWord(testing_support::GameApp& m, const lexidice::Path& p);
/// Confirms the first `n` laid words.
void findWords(testing_support::GameApp& m, std::size_t n);
/// Confirms a word that is in no dictionary: one error.
void makeError(testing_support::GameApp& m);
/// Runs frames until the match screen has gone (the menu is loading or loaded).
bool runUntilLeft(testing_support::GameApp& m, double timeout = 20);
/// Every row of the records table, column name → value as text.
std::vector<std::map<std::string, std::string>> recordRows(testing_support::GameApp& m);
/// The saved games of the data folder.
std::vector<std::filesystem::path> savedGames(testing_support::GameApp& m);

} // namespace results_test
