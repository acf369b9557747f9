// Which files of the data folder the saved-games panel lists.
#include "setup/saved_games.h"
#include "test_app.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The files hold only the words "a save", so a listing that needed a readable match would come
// back empty.
TEST(SavedGamesList, OnlyRegularFilesNamedExactlyLikeASaveEachOnce) {
    testing_support::TempDir data;
    const std::filesystem::path& d = data.path();
    const std::string a = "2024-05-01 10 00 00_savegame.bin";
    const std::string b = "2024-05-02 10 00 00_savegame.bin";
    const std::vector<std::string> files = {
        a, b, a + ".tmp4242", "_savegame.bin", "x_savegame.bin~", "x_savegame.BIN"};
    for (const std::string& name : files) {
        std::ofstream(d / name) << "a save";
    }
    // The name fits, but this is a folder, so the name alone must not decide.
    std::filesystem::create_directory(d / "folder_savegame.bin");
    ASSERT_EQ(::mkfifo((d / "fifo_savegame.bin").c_str(), 0600), 0);
    // The same game under a second name, by a link of either kind.
    std::filesystem::create_hard_link(d / a, d / "2024-05-03 10 00 00_savegame.bin");
    // Days 3 and 4 lead to the games of days 1 and 2 again, and day 5 points at nothing. None of
    // the three may add an entry.
    std::filesystem::create_symlink(d / b, d / "2024-05-04 10 00 00_savegame.bin");
    std::filesystem::create_symlink(d / "gone", d / "2024-05-05 10 00 00_savegame.bin");

    // Comparing whole vectors also fixes the order, a before b, and that the earlier name stands
    // for a linked game.
    EXPECT_EQ(lexidice::listSavedGames(d), (std::vector<std::filesystem::path>{d / a, d / b}));
}

TEST(SavedGamesList, TheCaptionShowsTheTimeWithColonsOnOneLine) {
    const std::filesystem::path d = "/data";
    const std::string nbsp = "\u00a0";
    struct Case {
        std::string file, caption;
    };
    // Only a time that follows a date gets colons: "12 34 56" has three number groups but no date,
    // so it keeps plain gaps.
    const Case cases[] = {
        {"2026-12-24 10 41 50_savegame.bin", "2026-12-24" + nbsp + "10:41:50"},
        {"2026-12-24 10 41 50 (2)_savegame.bin", "2026-12-24" + nbsp + "10:41:50" + nbsp + "(2)"},
        {"my game_savegame.bin", "my" + nbsp + "game"},
        {"12 34 56_savegame.bin", "12" + nbsp + "34" + nbsp + "56"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lexidice::savedGameCaption(d / c.file), c.caption) << c.file;
        // The file keeps its name.
        EXPECT_EQ(lexidice::savedGameTitle(d / c.file),
                  c.file.substr(0, c.file.size() - std::string("_savegame.bin").size()));
    }
}

} // namespace
