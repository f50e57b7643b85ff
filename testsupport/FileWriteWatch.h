#pragma once
// Counts how often one file is written, as the kernel reports it (inotify on its folder): a write in
// place (closed after writing) and a file moved over it (an atomic replacement) count one each.
// Header-only, so tests of the lowest libraries can use it.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace pxr9::core::testing {

class FileWriteWatch final
{
public:
    explicit FileWriteWatch(const std::filesystem::path& file)
        : m_name(file.filename().string()), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd < 0 || ::inotify_add_watch(m_fd, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            ADD_FAILURE() << "cannot watch " << file.parent_path();
        }
    }
    ~FileWriteWatch()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileWriteWatch(const FileWriteWatch&) = delete;
    FileWriteWatch& operator=(const FileWriteWatch&) = delete;

    // The writes of the file since the watch started (the events queued so far: the writes were
    // made by this process before the call, so they are all there).
    [[nodiscard]] int Writes()
    {
        alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer.data(), buffer.size());
            if (length <= 0) {
                return m_writes;
            }
            for (ssize_t offset = 0; offset < length;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + offset, sizeof event);
                const char* name = buffer.data() + offset + sizeof event;
                if (event.len > 0 && m_name == name) {
                    ++m_writes;
                }
                offset += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
    }

private:
    std::string m_name;
    int m_fd = -1;
    int m_writes = 0;
};

} // namespace pxr9::core::testing
