/*
 * Builds sinks that append to three lists and hands out copies of those lists. One mutex guards
 * all three, so a sink may run on another thread while a test reads. The lambdas capture a bare
 * this, so a LogCapture has to outlive every plugin that holds its sinks.
 */
#include "log_capture.h"

namespace lexidice::plugin::test {

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::info:
        return "info";
    case LogLevel::warning:
        return "warning";
    case LogLevel::error:
        return "error";
    }
    return "?";
}

} // namespace

PluginSinks LogCapture::sinks(bool withDevices) {
    PluginSinks sinks;
    sinks.log = [this](LogLevel level, std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::string(levelName(level)) + ": " + line);
    };
    if (withDevices) {
        sinks.notice = [this](std::string text) {
            std::lock_guard lock(mutex_);
            notices_.push_back(std::move(text));
        };
        sinks.clipboard = [this](std::string label, std::string text) {
            std::lock_guard lock(mutex_);
            clipboard_.push_back(label + "=" + text);
        };
    }
    return sinks;
}

std::vector<std::string> LogCapture::lines() {
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released, so later log lines do not change it.
    return lines_;
}

std::vector<std::string> LogCapture::notices() {
    std::lock_guard lock(mutex_);
    return notices_;
}

std::vector<std::string> LogCapture::clipboard() {
    std::lock_guard lock(mutex_);
    return clipboard_;
}

} // namespace lexidice::plugin::test
