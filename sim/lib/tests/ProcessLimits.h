#pragma once
// Test helpers for the broker under a starved process: what it writes to its log (stderr) while a
// test runs, and a stretch of time in which the process has no descriptor left.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pxr9::sim {

// Everything the process writes to stderr (the broker's log) while it exists. Reading it back takes
// no new descriptor, so it can be read while the process has none left.
class StderrCapture
{
public:
    StderrCapture() : m_path(std::filesystem::temp_directory_path() / ("pxr9-stderr-" + std::to_string(::getpid())))
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int file = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, 2);
        m_reader = file;
    }
    ~StderrCapture()
    {
        Restore();
        ::close(m_reader);
        std::filesystem::remove(m_path);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    // Lines that hold the text.
    [[nodiscard]] int CountLines(const std::string& text) const
    {
        std::string content;
        char buffer[4096];
        for (ssize_t read = 0;
             (read = ::pread(m_reader, buffer, sizeof buffer, static_cast<off_t>(content.size()))) > 0;)
            content.append(buffer, static_cast<std::size_t>(read));
        int count = 0;
        for (std::size_t start = 0; start < content.size();) {
            const std::size_t end = std::min(content.find('\n', start), content.size());
            count += content.substr(start, end - start).find(text) != std::string::npos ? 1 : 0;
            start = end + 1;
        }
        return count;
    }

private:
    std::filesystem::path m_path;
    int m_saved = -1;
    int m_reader = -1;
};

// While it exists the process has no free descriptor (under a limit of at most 1,024, so that the
// drought is quick to make): every open, socket and accept fails with EMFILE.
class DescriptorDrought
{
public:
    DescriptorDrought()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit tight = m_saved;
        tight.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, 1024);
        ::setrlimit(RLIMIT_NOFILE, &tight);
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            m_taken.push_back(fd);
    }
    ~DescriptorDrought()
    {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    DescriptorDrought(const DescriptorDrought&) = delete;
    DescriptorDrought& operator=(const DescriptorDrought&) = delete;

private:
    rlimit m_saved{};
    std::vector<int> m_taken;
};

} // namespace pxr9::sim
