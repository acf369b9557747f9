// Log: the application's three-level log (information, warning, error).
// Lines go to stderr, to DATA/log.txt once a data folder is set, and to an
// in-memory capture that tests and the headless driver read back.
#pragma once

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view levelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Thread-safe: the device plugin's worker thread logs too.
    void write(LogLevel level, std::string_view text);
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    template <typename... Args> void infof(fmt::format_string<Args...> f, Args&&... args) {
        info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> void warningf(fmt::format_string<Args...> f, Args&&... args) {
        warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> void errorf(fmt::format_string<Args...> f, Args&&... args) {
        error(fmt::format(f, std::forward<Args>(args)...));
    }

    /// Starts writing to `path` as well (appending). Returns false when it cannot be opened.
    bool openFile(const std::string& path);
    void setStderr(bool on);

    /// Lines written since the last call; the capture keeps at most `captureLimit` lines.
    std::vector<LogLine> takeCaptured();
    /// The last `n` lines written, oldest first (kept for crash reports).
    std::vector<LogLine> recent(size_t n) const;
    /// Whether a line not yet taken contains `fragment`.
    bool contains(std::string_view fragment) const;
    /// Called with every line as it is written, under the log's lock, on the thread that
    /// logs (the crash reporter keeps the last lines this way). One observer; empty removes it.
    void setObserver(std::function<void(LogLevel, std::string_view)> observer);

private:
    static constexpr size_t captureLimit = 10000;
    mutable std::mutex mutex_;
    std::vector<LogLine> captured_;
    std::vector<LogLine> history_;
    std::shared_ptr<spdlog::logger> logger_;
    std::function<void(LogLevel, std::string_view)> observer_;
    bool stderr_ = true;
};

} // namespace engine
