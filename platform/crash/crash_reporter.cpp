/*
 * Keeps recent log lines and details of the run in static memory, and writes them with a backtrace
 * to a new file when a fatal signal arrives. What the handler needs is stored beforehand:
 * installCrashHandlers records the executable and sets up the signal stack, setReportFolder the
 * folder, setReportVersion the version, and noteLogLine fills the ring. attachCrashReporter
 * connects the last three to the App and logs a warning about reports from earlier runs; it does
 * not install the handlers.
 */
#include "crash/crash_reporter.h"

#include "crash/crash_symbols.h"
#include "engine/app.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <string>
#include <unistd.h>

namespace crash {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A remembered line is cut at this many bytes, its level tag included.
constexpr size_t kLineBytes = 240;
constexpr size_t kPathBytes = 4096;
constexpr const char* kPrefix = "crash-";
constexpr const char* kSuffix = ".txt";

/// One remembered log line. `length` is 0 while the line is being written, so a report
/// taken at that moment leaves it out instead of printing half of it.
struct Slot {
    std::atomic<std::uint32_t> length{0};
    char text[kLineBytes];
};

struct State {
    Slot lines[kReportLines];
    // Counts the lines noted since the start, not those still held; line i sits in slot i %
    // kReportLines.
    std::atomic<std::uint64_t> written{0};
    char folder[kPathBytes] = {};
    // 0 means that no folder is set, and then openReport makes no file.
    std::atomic<std::size_t> folderLength{0};
    char version[64] = {};
    char executable[kPathBytes + 64] = {};
    volatile std::sig_atomic_t handling = 0;
    bool installed = false;
};

State state;
// The handler runs on this memory, so a stack overflow, which leaves no room on the normal stack,
// can still be reported.
alignas(16) char altStack[64 * 1024];

// ---- async-signal-safe helpers: no allocation, no locks, no stdio ----

struct Out {
    int fd;
    void put(const char* s, size_t n) const {
        while (n > 0) {
            // write may take only part of the bytes, so the loop carries on from where it stopped.
            // A call interrupted by a signal is repeated; another failure ends the output quietly.
            const ssize_t w = ::write(fd, s, n);
            if (w <= 0) {
                if (w < 0 && errno == EINTR) {
                    continue;
                }
                return;
            }
            s += w;
            n -= static_cast<size_t>(w);
        }
    }
    void put(const char* s) const { put(s, std::strlen(s)); }
    void number(unsigned long long v, int width = 0) const {
        // Digits arrive lowest first and are written backwards: 42 with width 5 is stored as 2, 4
        // and comes out as 00042.
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 && n < 24);
        for (int pad = width - n; pad > 0; --pad) {
            put("0", 1);
        }
        while (n > 0) {
            put(&digits[--n], 1);
        }
    }
};

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

/// Appends `s` to the buffer at `at`; false when it does not fit.
bool append(char* buffer, size_t size, size_t& at, const char* s) {
    const size_t n = std::strlen(s);
    // The >= keeps a byte for the terminating null: with size 8 and at 5, two characters fit and
    // three do not.
    if (at + n >= size) {
        return false;
    }
    std::memcpy(buffer + at, s, n);
    at += n;
    buffer[at] = '\0';
    return true;
}

bool appendNumber(char* buffer, size_t size, size_t& at, unsigned long long v, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 24);
    // At most 24 zeros and the 20 digits of a 64-bit number go in here, which leaves room for the
    // null.
    char text[48];
    int t = 0;
    for (int pad = width - n; pad > 0 && t < 24; --pad) {
        text[t++] = '0';
    }
    while (n > 0) {
        text[t++] = digits[--n];
    }
    text[t] = '\0';
    return append(buffer, size, at, text);
}

/// Opens a new report file "crash-<unix time>-<pid>.txt"; -1 when there is no folder.
int openReport(char* path, size_t size) {
    // The acquire pairs with the release store in setReportFolder: whoever reads a non-zero length
    // also sees the folder bytes copied before it.
    const size_t folder = state.folderLength.load(std::memory_order_acquire);
    if (folder == 0 || folder >= size) {
        return -1;
    }
    std::memcpy(path, state.folder, folder);
    size_t at = folder;
    path[at] = '\0';
    // Padding the time to 12 digits makes the names sort by time as plain text, which
    // attachCrashReporter needs to pick the latest: 1700000000 becomes 001700000000.
    if (!append(path, size, at, "/") || !append(path, size, at, kPrefix) ||
        !appendNumber(path, size, at, static_cast<unsigned long long>(std::time(nullptr)), 12) ||
        !append(path, size, at, "-") ||
        !appendNumber(path, size, at, static_cast<unsigned long long>(::getpid()), 0) ||
        !append(path, size, at, kSuffix)) {
        return -1;
    }
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void writeLogLines(const Out& out) {
    const std::uint64_t end = state.written.load(std::memory_order_acquire);
    const std::uint64_t begin = end > kReportLines ? end - kReportLines : 0;
    for (std::uint64_t i = begin; i < end; ++i) {
        const Slot& slot = state.lines[i % kReportLines];
        const std::uint32_t n = slot.length.load(std::memory_order_acquire);
        if (n > 0 && n <= kLineBytes) {
            out.put(slot.text, n);
            out.put("\n", 1);
        }
    }
}

void writeReport(const Out& out, int sig) {
    out.put("lexidice crash report\nversion: ");
    out.put(state.version);
    out.put("\nsignal: ");
    out.number(static_cast<unsigned long long>(sig));
    out.put(" (");
    out.put(signalName(sig));
    out.put(")\npid: ");
    out.number(static_cast<unsigned long long>(::getpid()));
    out.put("\ntime: ");
    out.number(static_cast<unsigned long long>(std::time(nullptr)));
    out.put("\nexecutable: ");
    out.put(state.executable);
    out.put("\n\nbacktrace:\n");
    void* frames[64];
    // Deeper call stacks are cut at 64 frames.
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, out.fd);
    out.put("\nlast log lines:\n");
    writeLogLines(out);
}

void onFatalSignal(int sig) {
    // A fault inside the handler itself goes straight to the default action.
    if (state.handling == 0) {
        state.handling = 1;
        // Static storage keeps these 4160 bytes off the 64 KB signal stack.
        static char path[kPathBytes + 64];
        const int fd = openReport(path, sizeof path);
        const Out err{STDERR_FILENO};
        err.put("lexidice: fatal signal ");
        err.put(signalName(sig));
        // Without a report file the signal's name still goes to standard error, and the process
        // ends the same way.
        if (fd >= 0) {
            writeReport(Out{fd}, sig);
            ::close(fd);
            err.put("; crash report written to ");
            err.put(path);
        }
        err.put("\n");
    }
    // Die of the same signal, so that the parent sees what happened.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool isReport(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    // rfind with position 0 can match only at the start, so it tests the prefix. The size check
    // keeps the subtraction below from wrapping round on a short name.
    return name.rfind(kPrefix, 0) == 0 && name.size() > std::strlen(kSuffix) &&
           name.compare(name.size() - std::strlen(kSuffix), std::strlen(kSuffix), kSuffix) == 0;
}

} // namespace

void setReportVersion(std::string_view version) {
    // Cuts the version to 63 bytes, since writeReport needs the terminating null.
    const size_t n = std::min(version.size(), sizeof state.version - 1);
    std::memcpy(state.version, version.data(), n);
    state.version[n] = '\0';
}

void installCrashHandlers() {
    if (state.installed) {
        return;
    }
    state.installed = true;
    // The next start names the frames only for the same executable file.
    const std::string executable = executableIdentity();
    const size_t n = std::min(executable.size(), sizeof state.executable - 1);
    std::memcpy(state.executable, executable.data(), n);
    state.executable[n] = '\0';
    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* warm[4];
    ::backtrace(warm, 4);
    // An alternate signal stack counts only for the thread that sets it, here the one calling this
    // function.
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // SA_ONSTACK puts the handler on altStack. Without SA_NODEFER the signal stays blocked while
    // its handler runs, so the one raised at the handler's end is delivered as it returns.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        ::sigaction(sig, &action, nullptr);
    }
}

std::vector<std::filesystem::path> setReportFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string text = folder.string();
    // The length is 0 while the bytes change, so a crash in between finds no folder instead of a
    // mixed path. A path too long for the buffer leaves it at 0.
    state.folderLength.store(0, std::memory_order_release);
    if (!text.empty() && text.size() < kPathBytes) {
        std::memcpy(state.folder, text.data(), text.size());
        state.folder[text.size()] = '\0';
        state.folderLength.store(text.size(), std::memory_order_release);
    }
    std::vector<std::filesystem::path> reports;
    // With the error code nothing is thrown here: a folder that cannot be opened gives an empty
    // list, and an error on the way ends the listing early.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (isReport(it->path())) {
            reports.push_back(it->path());
        }
    }
    std::sort(reports.begin(), reports.end());
    return reports;
}

void noteLogLine(std::string_view level, std::string_view text) {
    // Expects one writer at a time: two calls running together would read the same index and fill
    // the same slot.
    const std::uint64_t index = state.written.load(std::memory_order_relaxed);
    Slot& slot = state.lines[index % kReportLines];
    slot.length.store(0, std::memory_order_release);
    size_t at = 0;
    auto add = [&](std::string_view part) {
        for (char c : part) {
            if (at < kLineBytes) {
                // Line breaks become spaces, so each entry stays on one line of the report.
                slot.text[at++] = c == '\n' ? ' ' : c;
            }
        }
    };
    add("[");
    add(level);
    add("] ");
    add(text);
    slot.length.store(static_cast<std::uint32_t>(at), std::memory_order_release);
    // Raised last, so a report counts the new line only once its text and length are in place.
    state.written.store(index + 1, std::memory_order_release);
}

void attachCrashReporter(engine::App& app, std::string_view version) {
    setReportVersion(version);
    const std::filesystem::path folder = app.dataDir() / "crashes";
    const std::vector<std::filesystem::path> earlier = setReportFolder(folder);
    // The lines written before this point (the App's start) go into the ring first.
    for (const engine::LogLine& line : app.log().recent(kReportLines)) {
        noteLogLine(engine::levelName(line.level), line.text);
    }
    app.log().setObserver([](engine::LogLevel level, std::string_view text) {
        noteLogLine(engine::levelName(level), text);
    });
    for (const std::filesystem::path& report : earlier) {
        nameReportFrames(report);
    }
    if (!earlier.empty()) {
        // The list is sorted by name and the names begin with the padded time, so back() is the
        // latest report.
        app.log().warning(fmt::format("Crash report from an earlier run: {} ({} in {})",
                                      earlier.back().filename().string(), earlier.size(),
                                      folder.string()));
    }
}

// Raises the real signal, so the installed handler runs as it would for a genuine fault: "fpe"
// raises SIGFPE without any division. Without installCrashHandlers the process still ends, but no
// report is written. An unknown kind returns false and does nothing.
bool crashOnPurpose(std::string_view kind) {
    const std::pair<std::string_view, int> kinds[] = {
        {"segv", SIGSEGV}, {"bus", SIGBUS}, {"fpe", SIGFPE}, {"ill", SIGILL}, {"abort", SIGABRT}};
    for (const auto& [name, sig] : kinds) {
        if (kind == name) {
            std::raise(sig);
            return true; // not reached: the handler ends the process
        }
    }
    return false;
}

} // namespace crash
