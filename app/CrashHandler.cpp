/*
 * Prepares everything a crash report needs in advance, then writes the report from inside the
 * signal handler. InstallCrashHandler copies both paths into static buffers, calls backtrace once
 * and registers OnFatalSignal for each listed signal. The handler writes through the small
 * helpers, which use stack buffers and raw file descriptors, and finally raises the signal again.
 */
#include "app/CrashHandler.h"

#include "foundation/RunLog.h"
#include "platform/core/Paths.h"

#include <array>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace pxr9::app {
namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr off_t kRunLogTail = 64 * 1024;
constexpr std::size_t kPathCapacity = 4096;

// Fixed at installation: the handler only reads them.
char g_reportPath[kPathCapacity] = {};
char g_runLogPath[kPathCapacity] = {};

void WriteText(int fd, const char* text)
{
    [[maybe_unused]] const ssize_t written = write(fd, text, std::strlen(text));
}

// Digits come out lowest first and are then reversed: 139 is collected as 9, 3, 1. The loop body
// runs at least once, so zero prints as 0.
void WriteNumber(int fd, long value)
{
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && length < 20);
    if (negative)
        digits[length++] = '-';
    char text[24];
    for (int i = 0; i < length; ++i)
        text[i] = digits[length - 1 - i];
    text[length] = '\0';
    WriteText(fd, text);
}

void CopyRunLogTail(int report)
{
    const int log = open(g_runLogPath, O_RDONLY | O_CLOEXEC);
    if (log < 0)
        return;
    const off_t size = lseek(log, 0, SEEK_END);
    // A log of 100000 bytes is copied from offset 34464, which may fall in the middle of a line;
    // one of 65536 bytes or less is copied whole.
    lseek(log, size > kRunLogTail ? size - kRunLogTail : 0, SEEK_SET);
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(log, buffer, sizeof(buffer))) > 0)
        [[maybe_unused]] const ssize_t written = write(report, buffer, static_cast<std::size_t>(count));
    close(log);
}

// Async-signal-safe: only system calls and the backtrace of a stack already in memory.
void OnFatalSignal(int signal)
{
    const int report = open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Without a report file the handler still goes on to raise the signal, so the process does not
    // survive the crash.
    if (report >= 0) {
        WriteText(report, "PXR9 crash report\nsignal: ");
        WriteNumber(report, signal);
        WriteText(report, "\npid: ");
        WriteNumber(report, static_cast<long>(getpid()));
        WriteText(report, "\n\nbacktrace:\n");
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        backtrace_symbols_fd(frames, count, report);
        WriteText(report, "\nend of the run log:\n");
        CopyRunLogTail(report);
        close(report);
    }
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one is delivered with the default
    // action once the handler returns.
    raise(signal);
}

// A path longer than 4095 bytes is cut; strncpy fills the rest with zeros, and the last byte stays
// zero as the terminator.
void CopyPath(char (&target)[kPathCapacity], const CString& path)
{
    const std::string bytes = path.ToUtf8();
    std::strncpy(target, bytes.c_str(), kPathCapacity - 1);
}

} // namespace

CString CrashReportPath()
{
    CString path;
    path.Format(L"%slog/crash_%d.txt", GetAppDir().GetString(), static_cast<int>(getpid()));
    return path;
}

void InstallCrashHandler()
{
    CopyPath(g_reportPath, CrashReportPath());
    CopyPath(g_runLogPath, pxr9::foundation::GetRunLogPath());
    // backtrace() loads its unwinder on first use; doing it now keeps that out of the handler.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction action = {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // The default action is restored on entry, so the same signal does not start a second report.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace pxr9::app
