// The device services and the worker's own robustness.
#include "answer_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace lexidice::plugin::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class ServicesTest : public PluginFixture, public ::testing::Test {};

TEST_F(ServicesTest, InitNamesTheCipherLibrary) {
    plugin_.init(answers_);
    const Answer answer = answers_->next();
    EXPECT_EQ(answer.kind, Answer::init);
    // Only the start is compared, so another 3.x release of the library still passes.
    EXPECT_THAT(answer.text, StartsWith("SQLCipher 3."));
}

TEST_F(ServicesTest, NoticesAndClipboardGoToTheirSinks) {
    plugin_.PrintString("no such table: matches");
    plugin_.cbCopy("address", "192.168.1.4:7777");
    // Waits for the queued work, so that the lists are complete when they are read.
    drain();
    EXPECT_EQ(log_.notices(), std::vector<std::string>{"no such table: matches"});
    EXPECT_EQ(log_.clipboard(), std::vector<std::string>{"address=192.168.1.4:7777"});
}

TEST(PluginServices, WithoutSinksEveryServiceIsLogged) {
    LogCapture log;
    auto done = std::make_shared<AnswerRecorder>();
    {
        // sinks(false) sets only the log sink, so notices and clipboard text have to appear as log
        // lines. log is declared outside this block and so outlives the plugin that writes to it.
        DevicePlugin plugin(log.sinks(false));
        plugin.PrintString("hello");
        plugin.cbCopy("label", "text");
        plugin.notify("chan", "desc", "title", "content");
        plugin.setalarm();
        plugin.init(done);
        // init() is sent last, so its answer means that the four services before it have been
        // handled.
        ASSERT_TRUE(done->waitFor(1));
    }
    const auto lines = log.lines();
    EXPECT_THAT(lines, Contains("info: notice: hello"));
    EXPECT_THAT(lines, Contains("info: clipboard [label]: text"));
    EXPECT_THAT(lines, Contains("info: notify on chan (desc): title: content"));
    EXPECT_THAT(lines, Contains("info: setalarm"));
}

class ThrowingCallback : public AnswerRecorder {
public:
    // Replaces the recording version, so this object never stores an init answer to wait for. An
    // exception that left the worker thread would end the program through std::terminate.
    void onInit(const std::string&) override { throw std::runtime_error("bridge broke"); }
};

TEST_F(ServicesTest, ACallbackThatThrowsIsLoggedAndTheWorkerGoesOn) {
    plugin_.init(std::make_shared<ThrowingCallback>());
    plugin_.init(answers_);
    // The second init is answered only if the worker survived the first. By then the failure has
    // been logged, so the lines can be read without another wait.
    EXPECT_EQ(answers_->next().kind, Answer::init);
    EXPECT_THAT(log_.lines(), Contains(HasSubstr("error: plugin callback failed: bridge broke")));
}

} // namespace
} // namespace lexidice::plugin::test
