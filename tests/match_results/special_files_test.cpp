// Files under a saved game's name that the game did not write whole: special files and the
// temporary files of saves a kill cut short.
#include "engine/services.h"
#include "match_play.h"
#include "test_app.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::GameApp;
using namespace results_test;

namespace {

/// Frees a reader blocked on `fifo` when `done` does not come in time (by opening the FIFO's
/// other end), so that a reader that blocks fails the test instead of hanging it.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::filesystem::path fifo)
        : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
    ~FifoWatchdog() {
        done();
        thread_.join();
    }
    void done() {
        std::lock_guard lock(mutex_);
        done_ = true;
        wake_.notify_all();
    }
    bool released() const { return released_; }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
            return;
        }
        released_ = true;
        while (!done_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(100));
        }
    }

    std::filesystem::path fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

TEST(SpecialFiles, AFifoResumedAsASavedGameIsRefusedAtOnceAndKept) {
    GameApp m;
    const std::filesystem::path fifo = m.app().dataDir() / "fifo_savegame.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        FifoWatchdog watchdog(fifo);
        EXPECT_FALSE(m.startQuickMatch("resume=" + fifo.string(), 1));
        watchdog.done();
        EXPECT_FALSE(watchdog.released()) << "resuming waited for a writer of the FIFO";
    }
    const std::string caption = m.text("load_bar_text");
    EXPECT_NE(caption.find("This saved game cannot be read."), std::string::npos) << caption;
    EXPECT_NE(caption.find("not a regular file"), std::string::npos) << caption;
    EXPECT_TRUE(runUntilLeft(m, 5));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

pid_t aFinishedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(SpecialFiles, AStartRemovesTheUnfinishedSavesOfEndedProcessesOnly) {
    testing_support::TempDir data;
    const std::string dead = std::to_string(aFinishedProcess());
    const std::string own = std::to_string(::getpid());
    const std::string save = "2024-05-01 10 00 00_savegame.bin";
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {save + ".tmp" + dead, true},
        {save + ".tmp" + own, false}, // this process is writing it
        {save + ".tmp1", false},      // a process that runs
        {save, false},                // a saved game
        {"prefs.json.tmp" + dead, false},
        {save + ".tmp" + dead + "x", false},
        {save + ".tmp0" + dead, false},
        {"_savegame.bin.tmp" + dead, false},
    };
    for (const Case& c : cases) {
        std::ofstream(data.path() / c.name) << "part of a save";
    }
    const std::filesystem::path folder = data.path() / ("b_savegame.bin.tmp" + dead);
    std::filesystem::create_directory(folder);

    GameApp m(data.path());
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(data.path() / c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
