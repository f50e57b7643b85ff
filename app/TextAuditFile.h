#pragma once
// The text audit of the running terminal, made only when the environment variable PXR9_TEXT_AUDIT
// names a file: SIGUSR1 then has the UI thread write the audit of every shown window to that file
// (one line per text cut by its box or in the wrong script, then the end line) and a run-log line
// say so. main() blocks the signal from its start when the variable is set, and the terminal's
// signal watcher reads it; without the variable the signal is neither blocked nor watched.

#include <csignal>
#include <memory>
#include <string>

namespace pxr9::app {

class SignalWatcher;

class TextAuditFile final
{
public:
    static constexpr const char* kEnvironmentVariable = "PXR9_TEXT_AUDIT";
    static constexpr int kRequestSignal = SIGUSR1;

    // The file when the variable names one; otherwise none.
    [[nodiscard]] static std::unique_ptr<TextAuditFile> FromEnvironment();

    explicit TextAuditFile(std::string file) : m_file(std::move(file)) {}

    // Each request signal from now on writes the audit (it must be blocked: see SignalWatcher);
    // false when the watcher cannot take it. The audit must outlive the watcher's use of it.
    bool WriteOnRequest(SignalWatcher& watcher) const;
    // Writes the audit of the windows shown now, whole or not at all, and a run-log line.
    void Write() const;

private:
    std::string m_file;
};

} // namespace pxr9::app
