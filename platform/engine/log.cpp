/*
 * Sends each log line to four places under one mutex: a capture that takeCaptured() empties, a
 * short history for recent(), the spdlog sinks and an optional observer. The info, warning and
 * error helpers all end in write(), so the order of lines is the same in each place. Sinks are
 * added or removed under the same mutex, since write() walks the list from other threads.
 */
#include "log.h"

#include <algorithm>
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace engine {

namespace {
spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}
} // namespace

std::string_view levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

Log::Log() {
    // Not registered with spdlog's global registry: every App has its own logger.
    logger_ = std::make_shared<spdlog::logger>("lexidice");
    logger_->sinks().push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    logger_->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger_->set_level(spdlog::level::info);
    // Info is the lowest level used here, so every line is flushed as soon as it is logged.
    logger_->flush_on(spdlog::level::info);
}

Log::~Log() = default;

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Dropping half at once keeps the costly front erase rare: at 10000 lines the oldest 5000 go,
    // and the new line makes 5001.
    if (captured_.size() >= captureLimit) {
        captured_.erase(captured_.begin(), captured_.begin() + captureLimit / 2);
    }
    captured_.push_back({level, std::string(text)});
    history_.push_back({level, std::string(text)});
    // The 257th line removes the oldest 128 and leaves 129, so a long-running log can give
    // recent() between 129 and 256 lines.
    if (history_.size() > 256) {
        history_.erase(history_.begin(), history_.begin() + 128);
    }
    logger_->log(toSpd(level), "{}", text);
    // The mutex is not recursive, so an observer that logs here or calls setObserver() would
    // deadlock.
    if (observer_) {
        observer_(level, text);
    }
}

void Log::setObserver(std::function<void(LogLevel, std::string_view)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

bool Log::openFile(const std::string& path) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        std::lock_guard lock(mutex_);
        logger_->sinks().push_back(sink);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Log::setStderr(bool on) {
    std::lock_guard lock(mutex_);
    // Without this check, a second call with false would erase the first file sink instead.
    if (on == stderr_) {
        return;
    }
    stderr_ = on;
    auto& sinks = logger_->sinks();
    if (on) {
        // The stderr sink goes first, where turning it off looks for it. A new list rather than
        // an insert at the front: GCC 12 reports that insert's in-place move of the shared
        // pointers as a possible null dereference.
        std::vector<spdlog::sink_ptr> withStderr{std::make_shared<spdlog::sinks::stderr_sink_mt>()};
        withStderr.insert(withStderr.end(), sinks.begin(), sinks.end());
        sinks = std::move(withStderr);
    } else if (!sinks.empty()) {
        sinks.erase(sinks.begin());
    }
}

std::vector<LogLine> Log::takeCaptured() {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    out.swap(captured_);
    return out;
}

std::vector<LogLine> Log::recent(size_t n) const {
    std::lock_guard lock(mutex_);
    // With 200 lines and n = 50 this starts at index 150; a larger n returns everything held.
    size_t first = history_.size() > n ? history_.size() - n : 0;
    return {history_.begin() + static_cast<std::ptrdiff_t>(first), history_.end()};
}

bool Log::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(captured_.begin(), captured_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    });
}

} // namespace engine
