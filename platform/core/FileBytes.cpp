/*
 * Reads a regular file whole into a string, with an optional upper bound on its size. The bound is
 * tested twice, against the size the file system reports and against the bytes as they arrive.
 */
#include "platform/core/FileBytes.h"

#include "platform/core/CoreLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace pxr9::core {
namespace {

// Closes the descriptor when the read is done, whichever way it ends.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

void LogTooLarge(const CString& path, const std::string& size, std::uint64_t maxBytes)
{
    CoreLog("File " + path.ToUtf8() + " is " + size + " bytes, more than the " + std::to_string(maxBytes) +
            " it may have: not read.");
    // Set after the logging, which may itself change errno.
    errno = EFBIG;
}

} // namespace

std::optional<std::string> ReadFileBytes(const CString& path)
{
    // No 64-bit size exceeds this bound, so the size refusal cannot apply.
    return ReadFileBytes(path, std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::string> ReadFileBytes(const CString& path, std::uint64_t maxBytes)
{
    const FileDescriptor file(::open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Tested before the reserve below, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        LogTooLarge(path, std::to_string(info.st_size), maxBytes);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        // A read may return less than a full chunk, so only a count of 0 marks the end of the
        // file.
        const ssize_t count = ::read(file.Get(), chunk, sizeof chunk);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
        // Tested before the append, so the string stays within the bound: with 100,000 allowed,
        // chunks of 65,536 and 40,000 bytes stop at the second.
        if (bytes.size() + static_cast<std::uint64_t>(count) > maxBytes) {
            // Files of /proc and files still being written show another size than they read.
            LogTooLarge(path, "over " + std::to_string(maxBytes), maxBytes);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

} // namespace pxr9::core
