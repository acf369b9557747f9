/*
 * Jobs from other threads wait in a queue under one mutex, and a single thread takes them out
 * oldest first and runs them.
 */
#include "worker.h"

#include <exception>
#include <utility>

namespace lexidice::plugin {

Worker::Worker(FailureSink onFailure)
    : onFailure_(std::move(onFailure)), thread_([this] { run(); }) {}

Worker::~Worker() {
    {
        // Set under the mutex so that the worker cannot miss the flag between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Worker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping still drains the queue: a statement sent before shutdown is kept.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The mutex is free again here, so a job may call post() without deadlocking.
        try {
            job();
        } catch (const std::exception& e) {
            onFailure_(e.what());
        } catch (...) {
            onFailure_("unknown exception");
        }
    }
}

} // namespace lexidice::plugin
