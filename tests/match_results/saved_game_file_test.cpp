// Writing a saved game never loses one: names that do not collide, failures that leave the
// older file alone, and a process killed at any point of a save.
#include "match/saved_game_file.h"
#include "match/saved_game_word_set.h"
#include "match/state_file.h"
#include "test_app.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexidice;
namespace fs = std::filesystem;

namespace {

GameState smallState(std::int32_t score) {
    GameState gs;
    gs.md5 = std::string(32, 'c');
    gs.me = "ANNA";
    gs.sz = 3;
    gs.score = score;
    gs.isBack = MdArray<bool, 2>({3, 3}, false);
    gs.sym = MdArray<char16_t, 3>({3, 3, 6}, u'Q');
    Path p(3);
    for (int i = 0; i < 3; ++i) {
        p.Add(i, 0);
    }
    p.word = "QQQ";
    p.face = 1;
    gs.lst.push_back(p);
    gs.preview = std::vector<std::uint8_t>(300000, 9); // several pages to write
    return gs;
}

const auto kWhen = std::chrono::system_clock::from_time_t(1700000000);

std::vector<fs::path> savedGames(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().ends_with(kSavedGameSuffix)) {
            out.push_back(e.path());
        }
    }
    return out;
}

TEST(SavedGameFile, NamesCarryTheTimeAndACounterWithinOneSecond) {
    testing_support::TempDir dir;
    const std::string stem = savedGameTimeText(kWhen);
    EXPECT_EQ(stem.find_first_of("/:"), std::string::npos) << stem;
    const SavedGame a = saveGameFile(dir.path(), smallState(1), 1, {}, kWhen);
    const SavedGame b = saveGameFile(dir.path(), smallState(2), 2, {}, kWhen);
    ASSERT_TRUE(a.error.empty() && b.error.empty()) << a.error << b.error;
    EXPECT_EQ(a.file.filename().string(), stem + "_savegame.bin");
    EXPECT_EQ(b.file.filename().string(), stem + " (2)_savegame.bin");
    EXPECT_EQ(readStateFile(a.file).score, 1);
    EXPECT_EQ(readStateFile(b.file).score, 2);
}

TEST(SavedGameFile, TheOlderFileGoesOnlyOnceTheNewOneIsInPlace) {
    testing_support::TempDir dir;
    const SavedGame old = saveGameFile(dir.path(), smallState(1), 1, {}, kWhen);
    // Resumed and saved again in the same second: a new name, then the old file goes.
    const SavedGame again = saveGameFile(dir.path(), smallState(2), 2, old.file, kWhen);
    ASSERT_TRUE(again.error.empty()) << again.error;
    EXPECT_NE(again.file, old.file);
    EXPECT_EQ(savedGames(dir.path()), std::vector<fs::path>{again.file});
    EXPECT_FALSE(fs::exists(wordSetFileOf(old.file))) << "the set goes with its game";
    EXPECT_EQ(readSavedGameWordSet(again.file).wordset, 2);

    // A folder that cannot take the file: nothing written, the older file untouched.
    const fs::path notAFolder = dir.path() / "plain-file";
    std::ofstream(notAFolder) << "x";
    const SavedGame failed = saveGameFile(notAFolder, smallState(3), 3, again.file, kWhen);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_TRUE(failed.file.empty());
    EXPECT_EQ(readStateFile(again.file).score, 2);
}

/// The word set beside a save: only the exact file written for the save's very bytes counts;
/// every other case reads as set 0 with the reason, and the save itself is never touched.
TEST(SavedGameFile, AWordSetCountsOnlyForTheBytesItWasWrittenWith) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& save)> change;
        std::int32_t wordset;
        const char* problem; ///< a part of the reason; "" for none
    };
    const auto rewrite = [](std::string text) {
        return [text](const fs::path& save) { std::ofstream(wordSetFileOf(save)) << text; };
    };
    const auto saveText = [](const fs::path& save) {
        std::ifstream in(wordSetFileOf(save));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const Case cases[] = {
        {"as written", [](const fs::path&) {}, 3, ""},
        {"copied with its save",
         [](const fs::path& save) {
             fs::path copy = save.parent_path() / "copy_savegame.bin";
             fs::copy_file(save, copy);
             fs::copy_file(wordSetFileOf(save), wordSetFileOf(copy));
             fs::remove(save);
             fs::rename(copy, save); // read back under the first name: same bytes, same set
             fs::rename(wordSetFileOf(copy), wordSetFileOf(save));
         },
         3, ""},
        {"missing", [](const fs::path& save) { fs::remove(wordSetFileOf(save)); }, 0, "missing"},
        {"garbage", rewrite("not a word set"), 0, "damaged"},
        {"empty", rewrite(""), 0, "damaged"},
        {"cut short",
         [&](const fs::path& save) {
             const std::string t = saveText(save);
             rewrite(t.substr(0, t.size() - 3))(save);
         },
         0, "damaged"},
        {"a line added",
         [&](const fs::path& save) { rewrite(saveText(save) + "wordset 2\n")(save); }, 0,
         "damaged"},
        {"a negative set",
         [&](const fs::path& save) {
             std::string t = saveText(save);
             t.replace(t.find("wordset 3"), 9, "wordset -3");
             rewrite(t)(save);
         },
         0, "damaged"},
        {"a folder in its place",
         [](const fs::path& save) {
             fs::remove(wordSetFileOf(save));
             fs::create_directory(wordSetFileOf(save));
         },
         0, "cannot be read"},
        {"the save replaced by another",
         [](const fs::path& save) { ASSERT_EQ(writeStateFile(save, smallState(9)), ""); }, 0,
         "another saved game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const SavedGame s = saveGameFile(dir.path(), smallState(1), 3, {}, kWhen);
        ASSERT_EQ(s.error, "");
        c.change(s.file);
        const SavedWordSet set = readSavedGameWordSet(s.file);
        EXPECT_EQ(set.wordset, c.wordset);
        if (*c.problem == 0) {
            EXPECT_EQ(set.problem, "");
        } else {
            EXPECT_NE(set.problem.find(c.problem), std::string::npos) << set.problem;
        }
        EXPECT_NO_THROW(readStateFile(s.file));
    }
}

TEST(SavedGameFile, StartingUpRemovesOnlyWordSetFilesWhoseSaveIsGone) {
    testing_support::TempDir dir;
    const fs::path kept = saveGameFile(dir.path(), smallState(1), 1, {}, kWhen).file;
    const fs::path orphan = dir.path() / "gone_savegame.bin.wordset";
    const fs::path other = dir.path() / "notes.wordset";
    std::ofstream(orphan) << "x";
    std::ofstream(other) << "x";
    const std::vector<fs::path> removed = removeInterruptedSaves(dir.path());
    EXPECT_EQ(removed, std::vector<fs::path>{orphan});
    EXPECT_EQ(readSavedGameWordSet(kept).wordset, 1);
    EXPECT_TRUE(fs::exists(other)) << "not a name of ours";
}

/// Runs one save in a child process stopped at its `stops`-th system call boundary and killed
/// there. Returns true when the save ran to its end before that.
bool saveKilledAt(const fs::path& folder, const fs::path& previous, int stops) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        const SavedGame s = saveGameFile(folder, smallState(2), 2, previous, kWhen);
        _exit(s.error.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0); // the SIGSTOP
    for (int i = 0; i < stops; ++i) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) {
            break;
        }
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            return true;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

TEST(SavedGameFile, KilledAtAnyStepOfASaveTheMatchSurvivesWhole) {
    int steps = 0;
    for (bool finished = false; !finished && steps < 5000; ++steps) {
        testing_support::TempDir dir;
        const fs::path older = saveGameFile(dir.path(), smallState(1), 1, {}, kWhen).file;
        finished = saveKilledAt(dir.path(), older, steps);
        // Every file under a saved game's name is whole, and the match is in one of them.
        bool matchKept = false;
        for (const fs::path& f : savedGames(dir.path())) {
            GameState gs;
            ASSERT_NO_THROW(gs = readStateFile(f)) << "step " << steps << ": " << f;
            matchKept = matchKept || gs.score == 1 || gs.score == 2;
        }
        ASSERT_TRUE(matchKept) << "step " << steps;
        // No save is ever left without its own word set (each was saved with its score as set).
        for (const fs::path& f : savedGames(dir.path())) {
            const SavedWordSet set = readSavedGameWordSet(f);
            EXPECT_EQ(set.problem, "") << "step " << steps;
            EXPECT_EQ(set.wordset, readStateFile(f).score) << "step " << steps;
        }
        if (fs::exists(older)) {
            EXPECT_EQ(readStateFile(older).score, 1) << "step " << steps;
        } else {
            EXPECT_EQ(savedGames(dir.path()).size(), 1u) << "step " << steps;
        }
        if (finished) {
            EXPECT_FALSE(fs::exists(older)) << "a finished save deletes the older file";
        }
    }
    EXPECT_GT(steps, 10) << "the save was interrupted at too few points to tell";
}

} // namespace
