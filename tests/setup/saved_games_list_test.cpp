// Which files of the data folder the saved-games panel lists.
#include "setup/saved_games.h"
#include "test_app.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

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
    std::filesystem::create_directory(d / "folder_savegame.bin");
    ASSERT_EQ(::mkfifo((d / "fifo_savegame.bin").c_str(), 0600), 0);
    // The same game under a second name, by a link of either kind.
    std::filesystem::create_hard_link(d / a, d / "2024-05-03 10 00 00_savegame.bin");
    std::filesystem::create_symlink(d / b, d / "2024-05-04 10 00 00_savegame.bin");
    std::filesystem::create_symlink(d / "gone", d / "2024-05-05 10 00 00_savegame.bin");

    EXPECT_EQ(lexidice::listSavedGames(d), (std::vector<std::filesystem::path>{d / a, d / b}));
}

} // namespace
