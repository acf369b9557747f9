/*
 * Runs coroutine tasks on a component inside a real application and checks when each step happens.
 * A started task runs to its first wait at once, and runFrames then drives the rest, with the
 * tasks writing to a shared event list or counting their steps. The tests cover the waits, nested
 * tasks, exceptions, stopping, and the owner's destruction. The tasks hold references to the
 * test's variables, so those must outlive the frames that resume them.
 */
#include "engine/app.h"
#include "engine/game_object.h"
#include "test_app.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::runFrames;

namespace {

// Puts the component's own update into the same list as the task steps, so their order within a
// frame can be compared. The events pointer must be set before the first frame, because update
// uses it unchecked.
struct Recorder : ComponentOf<Recorder> {
    static constexpr const char* kTypeName = "Recorder";
    std::vector<std::string>* events = nullptr;
    void update() override { events->push_back("update"); }
};

// Walks through three kinds of wait in turn. The second event carries the number of frames since
// the start, so "second@1" proves the resume came exactly one frame later.
Task steps(std::vector<std::string>& events, std::uint64_t& frameSeen, App& app) {
    events.push_back("first");
    co_await NextFrame{};
    events.push_back("second@" + std::to_string(app.clock().frameCount() - frameSeen));
    co_await EndOfFrame{};
    events.push_back("end-of-frame");
    co_await Seconds{0.1};
    events.push_back("after-seconds");
}

Task child(std::vector<std::string>& events) {
    events.push_back("child-start");
    co_await NextFrame{};
    events.push_back("child-end");
}

Task parent(std::vector<std::string>& events) {
    events.push_back("parent-start");
    co_await child(events);
    events.push_back("parent-end");
}

Task throwing(std::vector<std::string>& events) {
    events.push_back("before-throw");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

// Counts its own steps: one when started, then one for each frame in which it is resumed. It has
// no end of its own, so a counter that stops growing means that the task was ended from outside.
Task forever(int& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

// Members are built in the order they are declared: the recorder's initialiser uses both the
// object and the event list, and the object needs the application. Reordering them would use
// members before they exist.
class TaskTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    App app{testing_support::testOptions(dir.path())};
    std::vector<std::string> events;
    GameObject& object = app.world().create("owner");
    Recorder& recorder = [this]() -> Recorder& {
        auto& r = object.addComponent<Recorder>();
        r.events = &events;
        return r;
    }();
};

} // namespace

TEST_F(TaskTest, FirstStepRunsAtOnceThenOncePerFrameAfterUpdate) {
    std::uint64_t startFrame = app.clock().frameCount();
    recorder.startTask(steps(events, startFrame, app));
    ASSERT_EQ(events, (std::vector<std::string>{"first"}));
    runFrames(app, 1);
    // Update runs before the task phase; end-of-frame waits run after drawing, same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"first", "update", "second@1", "end-of-frame"}));
    events.clear();
    // The 0.1 s wait began at the end of the first frame, so its time is counted from the next
    // one.
    runFrames(app, 5); // 5/60 s < 0.1 s
    EXPECT_EQ(std::count(events.begin(), events.end(), "after-seconds"), 0);
    runFrames(app, 1); // 6/60 s = 0.1 s
    EXPECT_EQ(events.back(), "after-seconds");
    EXPECT_EQ(app.tasks().count(), 0u);
}

TEST_F(TaskTest, AwaitedTaskRunsInsideItsCaller) {
    recorder.startTask(parent(events));
    EXPECT_EQ(events, (std::vector<std::string>{"parent-start", "child-start"}));
    runFrames(app, 1);
    // The child's end and the parent's next line fall in the same frame: returning from an awaited
    // task costs no extra frame.
    EXPECT_EQ(events, (std::vector<std::string>{"parent-start", "child-start", "update",
                                                "child-end", "parent-end"}));
}

TEST_F(TaskTest, ThrowingTaskIsLoggedAndOthersGoOn) {
    int steps = 0;
    recorder.startTask(throwing(events));
    recorder.startTask(forever(steps));
    runFrames(app, 3);
    EXPECT_TRUE(app.log().contains("task failed: boom"));
    // One step at the start and three from the frames. The count of 1 below is this task, as the
    // one that threw has been removed.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(app.tasks().count(), 1u);
}

TEST_F(TaskTest, DestroyingOwnerEndsItsTasks) {
    int steps = 0;
    recorder.startTask(forever(steps));
    GameObject& other = app.world().create("other");
    int otherSteps = 0;
    other.addComponent<Recorder>().events = &events;
    other.getComponent<Recorder>()->startTask(forever(otherSteps));
    runFrames(app, 2);
    app.world().destroy(object);
    runFrames(app, 2);
    // One step at the start plus two frames; the two frames after the destruction add nothing. The
    // other object's task goes on to 1 + 4 = 5.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(otherSteps, 5);
    EXPECT_EQ(app.world().find("owner"), nullptr);
}

TEST_F(TaskTest, StopAllAndStopOneTask) {
    int a = 0, b = 0;
    TaskId first = recorder.startTask(forever(a));
    recorder.startTask(forever(b));
    recorder.stopTask(first);
    runFrames(app, 2);
    // The task was stopped before any frame ran, so only its immediate first step counts; the
    // second task gets 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    recorder.stopAllTasks();
    runFrames(app, 2);
    EXPECT_EQ(b, 3);
}

namespace {
Task selfDestroying(GameObject& o, int& after) {
    co_await NextFrame{};
    o.world().destroy(o);
    ++after; // the frame lives on until this step ends
    co_await NextFrame{};
    ++after;
}
} // namespace

TEST_F(TaskTest, TaskMayDestroyItsOwnObject) {
    int after = 0;
    recorder.startTask(selfDestroying(object, after));
    runFrames(app, 3);
    // The step that destroys the owner still finishes and counts 1. The second increment is not
    // reached, because the task is gone before the next frame.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(app.tasks().count(), 0u);
}

TEST_F(TaskTest, WaitUntilResumesWhenConditionHolds) {
    bool flag = false;
    // The lambda captures nothing and takes its data as parameters. A coroutine keeps its
    // parameters in its frame but not the lambda object, so captures would dangle once the lambda
    // was gone.
    auto waiter = [](bool& f, std::vector<std::string>& ev) -> Task {
        co_await WaitUntil{[&f] { return f; }};
        ev.push_back("done");
    };
    recorder.startTask(waiter(flag, events));
    runFrames(app, 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "done"), 0);
    flag = true;
    runFrames(app, 1);
    EXPECT_EQ(events.back(), "done");
}
