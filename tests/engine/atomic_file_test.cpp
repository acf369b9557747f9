// The atomic writer: the file it leaves holds exactly the bytes of the last write, whatever an
// earlier crash left behind, and a write that fails leaves the old file as it was.
#include "engine/atomic_file.h"
#include "test_app.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::writeFileAtomically;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The name the writer gives its temporary file in this process.
fs::path temporaryOf(const fs::path& file) {
    return file.string() + ".tmp" + std::to_string(::getpid());
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(AtomicFile, ALeftoverTemporaryFileLeavesNoTailInAShorterWrite) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    // What a crash halfway through an earlier, longer save of this process's id leaves.
    std::ofstream(temporaryOf(file)) << std::string(64, 'X');
    ASSERT_EQ(writeFileAtomically(file, "{}\n"), "");
    EXPECT_EQ(contents(file), "{}\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFile, ReplacesTheWholeFileAndMakesItsFolder) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "saves" / "a_savegame.bin";
    const std::vector<std::uint8_t> longer = {1, 0, 2, 0, 3, 0, 4, 0};
    ASSERT_EQ(writeFileAtomically(file, longer), "");
    EXPECT_EQ(contents(file), std::string("\1\0\2\0\3\0\4\0", 8));
    const std::vector<std::uint8_t> shorter = {9, 0};
    ASSERT_EQ(writeFileAtomically(file, shorter), "");
    EXPECT_EQ(contents(file), std::string("\x09\0", 2));
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"a_savegame.bin"});
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAsItWas) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    std::ofstream(file) << "old";

    // The temporary file cannot be made: a folder has its name.
    fs::create_directory(temporaryOf(file));
    EXPECT_NE(writeFileAtomically(file, "new"), "");
    EXPECT_EQ(contents(file), "old");
    fs::remove(temporaryOf(file));

    // The disk takes only a few bytes (a file size limit stands in for a full disk).
    {
        rlimit was{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = was;
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string why = writeFileAtomically(file, std::string(1000, 'N'));
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
    }
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prefs.json"});

    // The rename fails: a folder with something in it stands where the file goes.
    const fs::path taken = dir.path() / "taken";
    fs::create_directories(taken / "inside");
    EXPECT_NE(writeFileAtomically(taken, "new"), "");
    EXPECT_FALSE(fs::exists(temporaryOf(taken)));
}

} // namespace
