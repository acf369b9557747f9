#include "atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace engine {

namespace {

std::string failure(const char* what, const std::filesystem::path& p) {
    return fmt::format("{} {}: {}", what, p.string(), std::strerror(errno));
}

} // namespace

std::string writeFileAtomically(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const std::filesystem::path temp = file.string() + fmt::format(".tmp{}", ::getpid());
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
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        std::string why = failure("cannot flush", temp);
        ::unlink(temp.c_str());
        return why;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string why = failure("cannot rename onto", file);
        ::unlink(temp.c_str());
        return why;
    }
    // Make the rename itself durable.
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
