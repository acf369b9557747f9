/*
 * Loads a regular file into memory and reports refusals and system errors through the returned
 * struct. The path is examined with stat, opened, then examined again through the descriptor,
 * whose size is held against the caller's limit before the buffer is allocated. The helpers at the
 * top build the failed results, which carry no bytes.
 */
#include "regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

RegularFileRead failed(std::error_code code, std::string why) {
    RegularFileRead out;
    out.code = code;
    out.error = std::move(why);
    return out;
}

RegularFileRead systemFailure(const char* what, const std::filesystem::path& file) {
    // Copied first, because the path conversion and formatting below may change errno. For the
    // same reason this must be called directly after the call that failed.
    const int e = errno;
    return failed(std::error_code(e, std::generic_category()),
                  fmt::format("cannot {} {}: {}", what, file.string(), std::strerror(e)));
}

RegularFileRead notRegular(const std::filesystem::path& file) {
    return failed(std::make_error_code(std::errc::invalid_argument),
                  fmt::format("{} is not a regular file", file.string()));
}

} // namespace

bool isRegularFile(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

RegularFileRead readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return systemFailure("read", file);
    }
    // Checked before opening: opening a device or a FIFO can already have effects.
    if (!S_ISREG(st.st_mode)) {
        return notRegular(file);
    }
    // O_NONBLOCK covers a FIFO put in place after the stat: opening it for reading returns at
    // once, and the check below refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return systemFailure("open", file);
    }
    // Closes the descriptor on every return below, after the result has been built from errno.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The name may have been replaced between the two looks.
    if (::fstat(fd, &st) != 0) {
        return systemFailure("read", file);
    }
    if (!S_ISREG(st.st_mode)) {
        return notRegular(file);
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        RegularFileRead out =
            failed(std::make_error_code(std::errc::file_too_large),
                   fmt::format("{} is {} bytes, more than {}", file.string(), size, maxBytes));
        out.size = size;
        return out;
    }
    RegularFileRead out;
    out.size = size;
    // Sized once from the opened file, so bytes appended during the read are left out.
    out.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < out.bytes.size()) {
        const ssize_t n = ::read(fd, out.bytes.data() + done, out.bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return systemFailure("read", file);
        }
        if (n == 0) {
            // The file shrank meanwhile: what is there is all there is.
            out.bytes.resize(done);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return out;
}

} // namespace engine
