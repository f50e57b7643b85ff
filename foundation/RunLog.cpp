#include "foundation/RunLog.h"

#include "foundation/MyCriticalSection.h"
#include "foundation/SyncObjectGuard.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Paths.h"

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxTextLength = 4095;
constexpr std::size_t kPrefixRoom = 64;

// Lines above the threshold are dropped; read without the lock so a dropped line costs one load.
std::atomic<int> g_threshold{0};

// Serialises every writer and guards the path.
CMyCriticalSection& RunLogLock()
{
    static CMyCriticalSection lock;
    return lock;
}

// The day file's path, encoded for the file system; empty until OpenRunLog. Guarded by RunLogLock.
std::string& RunLogPath()
{
    static std::string path;
    return path;
}

std::wstring FormatPrefix(int level)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t prefix[kPrefixRoom];
    std::swprintf(prefix, kPrefixRoom, L"[%d] [%d-%02d-%02d %02d:%02d:%02d] ", level, now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return prefix;
}

// Appends one whole line with a single write, so a reader never sees half a line.
void AppendLine(const std::string& path, const std::string& line)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return; // no folder or no right to write: the line is lost, as documented
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

} // namespace

bool OpenRunLog(const wchar_t* name)
{
    if (!name || !std::wcschr(name, L'.'))
        return false;
    const CString path = GetAppDir() + L"log/" + name;
    SyncObjectGuard guard(RunLogLock());
    RunLogPath() = path.ToUtf8();
    return true;
}

void WriteRunLog(int level, const wchar_t* format, ...)
{
    if (level > g_threshold.load(std::memory_order_relaxed) || !format)
        return;

    va_list args;
    va_start(args, format);
    std::wstring text = pxr9::core::FormatWide(format, args);
    va_end(args);
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);

    std::wstring line = FormatPrefix(level);
    line += text;
    line += L'\n';
    // UTF-8, the encoding of the user's locale on Linux, so every line of the file reads in one
    // encoding beside the logging library's files and the program's console output.
    const std::string bytes = pxr9::core::EncodeText(line, pxr9::core::CodePage::Utf8);

    SyncObjectGuard guard(RunLogLock());
    if (!RunLogPath().empty())
        AppendLine(RunLogPath(), bytes);
}

void SetRunLogLevel(int level)
{
    g_threshold.store(level, std::memory_order_relaxed);
}

int GetRunLogLevel()
{
    return g_threshold.load(std::memory_order_relaxed);
}

bool IsRunLogWritten(int level)
{
    return level <= GetRunLogLevel();
}

namespace pxr9::foundation {

CString RunLogNameForToday()
{
    SYSTEMTIME today{};
    GetLocalTime(&today);
    CString name;
    name.Format(L"%d-%d-%d.txt", today.wYear, today.wMonth, today.wDay);
    return name;
}

CString GetRunLogPath()
{
    SyncObjectGuard guard(RunLogLock());
    return CString(RunLogPath());
}

void ResetRunLogForTesting()
{
    SyncObjectGuard guard(RunLogLock());
    RunLogPath().clear();
    g_threshold.store(0);
}

} // namespace pxr9::foundation
