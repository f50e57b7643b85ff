/*
 * Replaces a file by way of a temporary neighbour. WriteFileAtomically picks a name, opens it
 * through UniqueFd, copies the old permission bits, then writes, flushes, closes and renames, and
 * each step runs only if those before it succeeded.
 */
#include "platform/core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pxr9::core {
namespace {

// A file descriptor closed on destruction.
class UniqueFd final
{
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    // Closes now; false when close reports an error (a failed delayed write).
    bool Close()
    {
        // Clearing m_fd first makes a second Close, such as the destructor's, do nothing.
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal interrupted the call before any byte was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string TemporaryPathFor(const std::string& target)
{
    // The process id separates processes and the counter separates calls within one.
    static std::atomic<unsigned> counter{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
}

} // namespace

bool WriteFileAtomically(const CString& path, std::string_view bytes)
{
    const std::string target = path.ToUtf8();
    const std::string temporary = TemporaryPathFor(target);
    UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        return false;
    }
    struct stat existing
    {};
    // fchmod is needed because the mode given to open is reduced by the umask.
    bool written = ::stat(target.c_str(), &existing) != 0 || ::fchmod(file.Get(), existing.st_mode & 07777) == 0;
    written = written && WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    // Close stands first so that it runs even after a failed write.
    written = file.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace pxr9::core
