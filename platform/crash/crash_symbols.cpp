/*
 * Turns the raw frames of a saved crash report into function names with source positions and
 * writes them back into that report. nameReportFrames reads the whole file, lets namedFrames check
 * that the report comes from the running executable, and inserts the resulting lines after the raw
 * backtrace. Each frame's offset is added to the load address of the current process, because
 * libbacktrace looks up addresses as they are now, not as they were in the crashed run. Built
 * without libbacktrace, namedFrames returns an empty string and reports stay unchanged.
 */
#include "crash/crash_symbols.h"

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>
#include <fstream>
#include <link.h>
#include <memory>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#ifdef LEXIDICE_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace crash {

namespace {

constexpr std::string_view kIdentityKey = "executable: ";
constexpr std::string_view kBacktraceHeading = "backtrace:\n";
// Does not contain kBacktraceHeading, so a search for the raw frames cannot stop here.
constexpr std::string_view kNamedHeading = "backtrace with names:\n";

std::filesystem::path selfPath() {
    std::error_code ec;
    // On failure this is an empty path, which executableIdentity turns into an empty identity.
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

/// "file(+0xOFFSET) [0xADDRESS]", the form the C library gives a frame of a file without a
/// symbol there: the offset is from the file's load address.
bool parseFrame(std::string_view line, std::string& file, std::uintptr_t& offset) {
    // "app(+0x1f2a3) [0x55]" gives the file "app" and the offset 0x1f2a3. A frame with a symbol,
    // "app(main+0x10)", has no "(+0x" and is refused.
    const std::size_t open = line.find("(+0x");
    if (open == std::string_view::npos) {
        return false;
    }
    const std::size_t close = line.find(')', open);
    if (close == std::string_view::npos) {
        return false;
    }
    const std::string hex(line.substr(open + 4, close - open - 4));
    char* end = nullptr;
    offset = static_cast<std::uintptr_t>(std::strtoull(hex.c_str(), &end, 16));
    // "(+0x)" leaves no digits, and strtoull would then stop at the terminator as if all were
    // well, hence the separate test for empty.
    if (hex.empty() || end == nullptr || *end != '\0') {
        return false;
    }
    file = std::string(line.substr(0, open));
    return true;
}

std::string demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. If it fails,
    // the name is returned as it came.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

std::uintptr_t executableLoadAddress() {
    std::uintptr_t address = 0;
    // The first object listed is the executable itself.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
            // A nonzero result ends the iteration, so later libraries do not overwrite the
            // address.
            return 1;
        },
        &address);
    return address;
}

#ifdef LEXIDICE_HAVE_LIBBACKTRACE

struct Lookup {
    std::string out;
    int frame = 0;
    // Cleared for each frame and set by whichever callback wrote a line; it decides whether the
    // symbol table is tried.
    bool named = false;
};

void ignoreError(void*, const char*, int) {}

// The 0 asks for a state without locking, so lookups must not run in two threads at once.
backtrace_state* symbolState() {
    // The library keeps its state for the whole process; one is enough.
    static backtrace_state* state = backtrace_create_state(nullptr, 0, ignoreError, nullptr);
    return state;
}

void nameFrame(Lookup& lookup, std::uintptr_t pc) {
    lookup.named = false;
    backtrace_pcinfo(
        symbolState(), pc,
        [](void* data, std::uintptr_t, const char* file, int line, const char* function) {
            auto& l = *static_cast<Lookup*>(data);
            if (function == nullptr) {
                // Zero lets the library go on to the next function at this address. Inlined calls
                // therefore give several lines with the same frame number.
                return 0;
            }
            l.out += fmt::format("#{} {}", l.frame, demangled(function));
            if (file != nullptr) {
                l.out += fmt::format(" at {}:{}", file, line);
            }
            l.out += "\n";
            l.named = true;
            return 0;
        },
        ignoreError, &lookup);
    if (lookup.named) {
        return;
    }
    // Without debug information the symbol table still names the function.
    backtrace_syminfo(
        symbolState(), pc,
        [](void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
            auto& l = *static_cast<Lookup*>(data);
            if (symbol != nullptr) {
                l.out += fmt::format("#{} {}\n", l.frame, demangled(symbol));
                l.named = true;
            }
        },
        ignoreError, &lookup);
}

#endif

} // namespace

std::string executableIdentity() {
    const std::filesystem::path self = selfPath();
    struct stat info {};
    if (self.empty() || ::stat(self.c_str(), &info) != 0) {
        return {};
    }
    return fmt::format("{} ({} bytes, modified {})", self.string(),
                       static_cast<long long>(info.st_size),
                       static_cast<long long>(info.st_mtim.tv_sec));
}

std::string namedFrames(const std::string& report, const std::string& identity) {
#ifdef LEXIDICE_HAVE_LIBBACKTRACE
    // Offsets only fit the very file that crashed; a rebuilt executable would yield wrong names.
    if (identity.empty() ||
        report.find(std::string(kIdentityKey) + identity + "\n") == std::string::npos) {
        return {};
    }
    const std::size_t begin = report.find(kBacktraceHeading);
    if (begin == std::string::npos) {
        return {};
    }
    const std::string name = selfPath().filename().string();
    // With a load address of 0x5000, a frame offset of 0x1a0 is looked up at 0x5000 + 0x1a0 - 1 =
    // 0x519f.
    const std::uintptr_t load = executableLoadAddress();
    std::istringstream lines(report.substr(begin + kBacktraceHeading.size()));
    Lookup lookup;
    // The counter also advances for skipped frames, so numbers match the raw list: after two
    // library frames the first named one is #2.
    for (std::string line; std::getline(lines, line) && !line.empty(); ++lookup.frame) {
        std::string file;
        std::uintptr_t offset = 0;
        // Only file names are compared, since a frame may hold a relative path while selfPath
        // gives a full one.
        if (!parseFrame(line, file, offset) ||
            std::filesystem::path(file).filename().string() != name) {
            continue;
        }
        // A return address lies after its call: one byte back is the call's own line.
        nameFrame(lookup, load + offset - 1);
    }
    return lookup.out;
#else
    (void)report;
    (void)identity;
    return {};
#endif
}

bool nameReportFrames(const std::filesystem::path& report) {
    std::string text;
    {
        std::ifstream in(report, std::ios::binary);
        if (!in) {
            return false;
        }
        // Through rdbuf: GCC's optimiser flags the streambuf iterators' inlined reads.
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    // Keeps a second start from adding the names again.
    if (text.find(kNamedHeading) != std::string::npos) {
        return false;
    }
    const std::string named = namedFrames(text, executableIdentity());
    const std::size_t begin = text.find(kBacktraceHeading);
    if (named.empty() || begin == std::string::npos) {
        return false;
    }
    // After the raw frames, which end at the first empty line.
    std::size_t at = text.find("\n\n", begin);
    // Keeps the last frame's own newline in front of the insertion: "a\n\nb" is split after "a\n",
    // and the second newline ends up behind the names as the separator from "b".
    at = at == std::string::npos ? text.size() : at + 1;
    text.insert(at, "\n" + std::string(kNamedHeading) + named);
    const std::filesystem::path temporary = report.string() + ".tmp";
    {
        // The inner block closes the stream, so its buffer is written out before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text)) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, report, ec);
    return !ec;
}

} // namespace crash
