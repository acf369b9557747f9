// The crash-reporting client. On a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// it writes a report into the data folder's "crashes" folder: the signal, a backtrace, the
// version and the last log lines. Nothing is sent anywhere; the next start logs that a
// report is there and adds the names of its frames (crash_symbols.h), which the handler
// cannot look up.
//
// Signal handlers are process-wide, so this is the one piece of process-wide state: one
// reporter per process, fed by the log of the App that the process runs. Everything the
// handler writes is prepared beforehand (folder, version, a ring of the last log lines), so
// the handler itself only formats numbers and calls async-signal-safe functions (open,
// write, close, backtrace_symbols_fd, raise).
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {
class App;
}

namespace crash {

/// Installs the handlers (on their own stack, so a stack overflow is reported too). Call
/// first in main; a second call does nothing.
void installCrashHandlers();

/// The version a report names.
void setReportVersion(std::string_view version);

/// Reports go into `folder` from now on (it is made when missing). Returns the reports
/// already there, oldest first.
std::vector<std::filesystem::path> setReportFolder(const std::filesystem::path& folder);

/// Keeps a log line for the next report; a report carries the last kReportLines lines.
/// Call with one writer at a time (the log calls it under its lock).
void noteLogLine(std::string_view level, std::string_view text);
inline constexpr int kReportLines = 40;

/// Sends reports to DATA/crashes, names `version` in them, feeds them the App's log lines,
/// names the frames of the reports that earlier runs left and logs them.
void attachCrashReporter(engine::App& app, std::string_view version);

/// Crashes now, for tests of the reporter: "segv", "bus", "fpe", "ill" or "abort". Returns
/// false (and does nothing) for any other kind.
bool crashOnPurpose(std::string_view kind);

} // namespace crash
