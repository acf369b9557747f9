// Names for a crash report's backtrace. The signal handler can only write raw frames
// ("lexidice(+0x1f2a3) [0x55…]"); the next start of the same executable turns the frames of
// the executable into function names with their source files and lines, read from the
// executable's own symbols and debug information, and writes them into the report.
#pragma once

#include <filesystem>
#include <string>

namespace crash {

/// This process's executable as a report names it: its path, size and modification time, so
/// that a later start can tell whether it runs the same file. Empty when unknown.
std::string executableIdentity();

/// The report's frames of `identity`'s executable with names, one line per function (an
/// inlined call adds a line); empty when the report names another executable or holds none.
std::string namedFrames(const std::string& report, const std::string& identity);

/// Adds the named frames to the report file once, after its backtrace. False when the
/// report has no frames of this executable or already has its names.
bool nameReportFrames(const std::filesystem::path& report);

} // namespace crash
