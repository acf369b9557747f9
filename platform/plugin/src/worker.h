// One thread that runs queued jobs in the order they were posted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lexidice::plugin {

class Worker {
public:
    using Job = std::function<void()>;
    /// Called on the worker thread with the message of a job that threw.
    using FailureSink = std::function<void(const char* what)>;

    explicit Worker(FailureSink onFailure);
    /// Runs every job still queued, then joins the thread.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Safe from any thread, the worker's own included (a job may post further jobs).
    void post(Job job);

private:
    void run();

    FailureSink onFailure_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_; // last: starts after the members above exist
};

} // namespace lexidice::plugin
