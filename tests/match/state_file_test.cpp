// Saved-game files: written whole or not at all, read back as the same state.
#include "match/state_file.h"
#include "match/state_stream.h"
#include "test_states.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace lexidice;
namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the seed and the test, so filesIn sees
// only what that test made.
class StateFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lexidice-state-file-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short never reached TearDown, so its folder is cleared before the new
        // one is made.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Counts the direct entries of `dir`, folders included, without going into them.
    std::size_t filesIn(const fs::path& dir) const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(StateFile, WritesAndReadsBack) {
    const GameState gs = statetest::midMatchState();
    const fs::path file = dir_ / "22-12-2026 10 00 00_savegame.bin";
    // An empty string means success; a failure comes back as text, not as an exception.
    EXPECT_EQ(writeStateFile(file, gs), "");
    EXPECT_EQ(readStateFile(file), gs);
    EXPECT_EQ(filesIn(dir_), 1u) << "no temporary file is left behind";
}

TEST_F(StateFile, ReplacesAnOlderFile) {
    const fs::path file = dir_ / "a_savegame.bin";
    ASSERT_EQ(writeStateFile(file, statetest::fieldState(3, false)), "");
    const GameState newer = statetest::midMatchState();
    ASSERT_EQ(writeStateFile(file, newer), "");
    EXPECT_EQ(readStateFile(file), newer);
    EXPECT_EQ(filesIn(dir_), 1u);
}

TEST_F(StateFile, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path file = dir_ / "a_savegame.bin";
    const GameState old = statetest::fieldState(3, false);
    ASSERT_EQ(writeStateFile(file, old), "");

    GameState broken = statetest::midMatchState();
    broken.sz = 2; // breaks the rules: nothing is written
    EXPECT_NE(writeStateFile(file, broken), "");
    EXPECT_EQ(readStateFile(file), old);

    // The rename itself fails: the target name is taken by a non-empty folder.
    const fs::path taken = dir_ / "b_savegame.bin";
    // A file cannot be renamed onto a folder, so the write gets as far as its last step and fails
    // there.
    fs::create_directories(taken / "inside");
    EXPECT_NE(writeStateFile(taken, old), "");
    EXPECT_TRUE(fs::is_directory(taken));
    // The two entries are a_savegame.bin and the folder b_savegame.bin; a leftover temporary file
    // would make three.
    EXPECT_EQ(filesIn(dir_), 2u) << "the temporary file is removed";
}

TEST_F(StateFile, ATornFileIsRefused) {
    const fs::path file = dir_ / "torn_savegame.bin";
    const nrbf::Bytes bytes = writeState(statetest::midMatchState());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size() / 2));
    EXPECT_THROW(readStateFile(file), nrbf::FormatError);
}

// A file that cannot be opened gives another exception type than damaged contents, so a caller can
// tell the two apart.
TEST_F(StateFile, AMissingFileIsASystemError) {
    EXPECT_THROW(readStateFile(dir_ / "none_savegame.bin"), std::system_error);
}

} // namespace
