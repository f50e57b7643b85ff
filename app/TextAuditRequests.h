#pragma once
// The text audit of the running terminal, made only when the environment variable PXR9_TEXT_AUDIT
// names a file: SIGUSR1 then has the UI thread write the audit of every shown window to that file
// (one line per text cut by its box or in the wrong script, then the end line) and a run-log line
// say so. The signal handler only writes a byte to a pipe the UI thread watches; the audit runs
// there. Without the variable no handler is installed. Made and used on the UI thread, after the
// application object; one at a time.

#include <csignal>
#include <memory>
#include <string>

class QSocketNotifier;

namespace pxr9::app {

class TextAuditRequests final
{
public:
    static constexpr const char* kEnvironmentVariable = "PXR9_TEXT_AUDIT";

    // The listener when the variable names a file; otherwise none (and nothing installed).
    [[nodiscard]] static std::unique_ptr<TextAuditRequests> FromEnvironment();

    // Listens for SIGUSR1 until it goes (the signal's previous handling comes back then).
    explicit TextAuditRequests(std::string file);
    ~TextAuditRequests();
    TextAuditRequests(const TextAuditRequests&) = delete;
    TextAuditRequests& operator=(const TextAuditRequests&) = delete;

    // False when the pipe or the handler could not be set up (a run-log line says why).
    [[nodiscard]] bool IsListening() const { return m_notifier != nullptr; }

private:
    class Pipe;

    void OnRequest();
    void WriteAudit() const;

    std::string m_file;
    std::unique_ptr<Pipe> m_pipe;
    struct sigaction m_previous
    {};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace pxr9::app
