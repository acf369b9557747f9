/*
 * Replaces files through a temporary neighbour whose name carries the writer's pid, and clears
 * away such neighbours once their writer is gone. Writing goes in a fixed order: create, write,
 * fsync, close, rename, then fsync of the folder. temporaryFileOf builds the name and writerOf
 * takes it apart, so the two must keep the same format.
 */
#include "atomic_file.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <unistd.h>

namespace engine {

namespace {

// Reads errno, so it has to run before any cleanup call such as close or unlink can change it.
std::string failure(const char* what, const std::filesystem::path& p) {
    return fmt::format("{} {}: {}", what, p.string(), std::strerror(errno));
}

constexpr std::string_view kTemporaryMark = ".tmp";

/// The pid of a name "<stem ending in suffix>.tmp<pid>", written as the writer writes it
/// (decimal, no sign, no leading zero); nullopt for any other name.
std::optional<pid_t> writerOf(std::string_view name, std::string_view nameSuffix) {
    // For the suffix ".json", "a.json.tmp123" splits into the stem "a.json" and the digits "123".
    // Searching from the end allows ".tmp" inside the stem too.
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view stem = name.substr(0, mark);
    const std::string_view digits = name.substr(mark + kTemporaryMark.size());
    // The stem must be longer than the suffix, so ".json.tmp12" is refused.
    if (stem.size() <= nameSuffix.size() || !stem.ends_with(nameSuffix) || digits.empty() ||
        digits.front() == '0') {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Refuses trailing characters ("12x"), numbers too large for pid_t, and the minus sign that
    // from_chars would accept.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Signal 0 delivers nothing and only tests for existence. A pid since reused by another process
// counts as running, so its file is kept.
bool processRuns(pid_t pid) {
    // EPERM: it runs, under another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::filesystem::path temporaryFileOf(const std::filesystem::path& file, pid_t pid) {
    return file.string() + fmt::format("{}{}", kTemporaryMark, pid);
}

std::vector<std::filesystem::path> removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                                             std::string_view nameSuffix) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // A folder that cannot be opened, or an error while advancing, ends the loop; the files
    // removed so far are still returned.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        const auto pid = writerOf(file.filename().string(), nameSuffix);
        std::error_code typeError;
        // is_regular_file follows links, so symbolic links need their own test.
        if (!pid || !it->is_regular_file(typeError) || it->is_symlink(typeError) ||
            processRuns(*pid)) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(file, removeError)) {
            removed.push_back(file);
        }
    }
    return removed;
}

std::string writeFileAtomically(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error is not looked at here: if the folder is still missing, the open below fails
        // and reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // The pid keeps processes apart, but not threads: calls for the same file within one process
    // must not overlap.
    const std::filesystem::path temp = temporaryFileOf(file, ::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failure("cannot create", temp);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::string why = failure("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return why;
        }
        // write may take fewer bytes than asked, so the loop continues from where it stopped.
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // Evaluated apart from the fsync, so the descriptor is closed even when flushing failed.
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        std::string why = failure("cannot flush", temp);
        ::unlink(temp.c_str());
        return why;
    }
    // Comes after the flush, so the final name never points to data that has not reached the disk.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string why = failure("cannot rename onto", file);
        ::unlink(temp.c_str());
        return why;
    }
    // Make the rename itself durable.
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures from here on are not reported, as the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view text) {
    return writeFileAtomically(
        file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size()));
}

} // namespace engine
