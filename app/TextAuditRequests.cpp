/*
 * Lets SIGUSR1 ask for a text audit through a pipe. The signal handler writes one byte to the
 * pipe, the notifier on the reading end wakes the event loop, and OnRequest empties the pipe and
 * writes the audit there. The handler is a plain function, so it finds the pipe through the global
 * g_requestWriteEnd, which is why only one listener can exist at a time.
 */
#include "app/TextAuditRequests.h"

#include "foundation/RunLog.h"
#include "platform/core/Utf8.h"
#include "ui/LangPublic.h"
#include "ui/TextAudit.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace pxr9::app {
namespace {

// The pipe's writing end for the signal handler (-1: no listener).
std::atomic<int> g_requestWriteEnd{-1};

// Runs at any point of the interrupted code, so it keeps to an atomic load and write(), which are
// allowed in a signal handler; logging or allocating here could deadlock.
extern "C" void OnAuditSignal(int /*signal*/)
{
    const int savedErrno = errno;
    if (const int writeEnd = g_requestWriteEnd.load(); writeEnd >= 0) {
        const char request = 1;
        // A full pipe already holds a request: the byte may be dropped.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &request, 1);
    }
    // The interrupted code may be about to read errno, which write() can change.
    errno = savedErrno;
}

} // namespace

// Both ends of a non-blocking pipe, closed when it goes.
class TextAuditRequests::Pipe final
{
public:
    Pipe()
    {
        // Non-blocking at both ends: a full pipe cannot stall the signal handler, and Drain
        // returns once the pipe is empty.
        if (::pipe2(m_ends, O_NONBLOCK | O_CLOEXEC) != 0)
            m_ends[0] = m_ends[1] = -1;
    }
    ~Pipe()
    {
        for (const int end : m_ends) {
            if (end >= 0)
                ::close(end);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_ends[0] >= 0; }
    [[nodiscard]] int ReadEnd() const { return m_ends[0]; }
    [[nodiscard]] int WriteEnd() const { return m_ends[1]; }
    // Reads every byte waiting.
    void Drain() const
    {
        char bytes[64];
        while (::read(m_ends[0], bytes, sizeof(bytes)) > 0) {
        }
    }

private:
    int m_ends[2] = {-1, -1};
};

std::unique_ptr<TextAuditRequests> TextAuditRequests::FromEnvironment()
{
    const char* file = std::getenv(kEnvironmentVariable);
    if (file == nullptr || *file == '\0')
        return nullptr;
    return std::make_unique<TextAuditRequests>(file);
}

TextAuditRequests::TextAuditRequests(std::string file) : m_file(std::move(file)), m_pipe(std::make_unique<Pipe>())
{
    if (!m_pipe->IsOpen()) {
        WriteRunLog(1, L"Text audit: no pipe for the requests (errno %d).", errno);
        return;
    }
    // Stored before the handler is installed, so the first signal already finds the pipe.
    g_requestWriteEnd.store(m_pipe->WriteEnd());
    struct sigaction action
    {};
    action.sa_handler = &OnAuditSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted go on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGUSR1, &action, &m_previous) != 0) {
        g_requestWriteEnd.store(-1);
        WriteRunLog(1, L"Text audit: SIGUSR1 cannot be handled (errno %d).", errno);
        return;
    }
    // Made only once the handler is in place; a null notifier therefore means not listening, and
    // the destructor relies on that.
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe->ReadEnd(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnRequest(); });
    WriteRunLog(1, L"Text audit: SIGUSR1 writes the audit of the shown windows to %s.",
                core::Utf8ToWide(m_file).c_str());
}

TextAuditRequests::~TextAuditRequests()
{
    // The previous handling comes back first, then the write end is withdrawn and the notifier
    // goes; the pipe closes last, with the members. Without a notifier there is no handler to take
    // back.
    if (m_notifier != nullptr) {
        ::sigaction(SIGUSR1, &m_previous, nullptr);
        g_requestWriteEnd.store(-1);
    }
    m_notifier.reset();
}

void TextAuditRequests::OnRequest()
{
    // Requests that piled up become one audit. Draining comes first, so a signal that arrives
    // during the audit leaves its byte in the pipe and starts another one.
    m_pipe->Drain();
    WriteAudit();
}

void TextAuditRequests::WriteAudit() const
{
    const ui::TextReport report = ui::CheckShownWindows(ui::ScriptOfLanguage(CLangPublic::CurrentLanguage()));
    // Written beside and renamed, so a reader sees a whole audit or the one before.
    const std::string part = m_file + ".part";
    std::ofstream out(part, std::ios::trunc);
    out << ui::AuditLines(report);
    // Closed before the check, because buffered text may fail to reach the disk only now.
    out.close();
    std::error_code renamed;
    if (out)
        std::filesystem::rename(part, m_file, renamed);
    // On failure the audit written before stays in place under m_file.
    if (!out || renamed) {
        WriteRunLog(1, L"Text audit: %s cannot be written.", core::Utf8ToWide(m_file).c_str());
        return;
    }
    WriteRunLog(1, L"Text audit written to %s: %d texts, %d faults.", core::Utf8ToWide(m_file).c_str(),
                static_cast<int>(report.texts.size()), static_cast<int>(report.faults.size()));
}

} // namespace pxr9::app
