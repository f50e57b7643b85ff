/*
 * Turns blocked signals into callbacks run from the Qt event loop. Each signal taken by Watch
 * joins the set held by one signal descriptor; when one is pending there, the notifier fires and
 * ReadPending finds the action by signal number. BlockSignals has to run first, since Watch
 * refuses a signal the calling thread does not block.
 */
#include "app/SignalWatcher.h"

#include "foundation/RunLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace pxr9::app {

// A non-blocking signal descriptor, closed when it goes; it starts with no signal.
class SignalWatcher::Descriptor final
{
public:
    Descriptor()
    {
        sigset_t none;
        sigemptyset(&none);
        m_descriptor = ::signalfd(-1, &none, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_descriptor >= 0; }
    [[nodiscard]] int Get() const { return m_descriptor; }
    // The signals it holds from now on.
    [[nodiscard]] bool Hold(const sigset_t& signals) const { return ::signalfd(m_descriptor, &signals, 0) >= 0; }

private:
    int m_descriptor = -1;
};

void BlockSignals(std::span<const int> signals)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : signals)
        sigaddset(&blocked, signal);
    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

SignalWatcher::SignalWatcher() : m_descriptor(std::make_unique<Descriptor>())
{
    sigemptyset(&m_watched);
    if (!m_descriptor->IsOpen()) {
        WriteRunLog(1, L"Signals: no signal descriptor (errno %d).", errno);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor->Get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { ReadPending(); });
}

// Members go in reverse order of declaration, so the notifier stops watching before the descriptor
// closes.
SignalWatcher::~SignalWatcher() = default;

bool SignalWatcher::Watch(int signal, Action action)
{
    // With no new set given, the call changes nothing and only reports the current mask.
    sigset_t blocked;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    if (sigismember(&blocked, signal) != 1) {
        WriteRunLog(1, L"Signals: signal %d is not blocked, so it is not watched.", signal);
        return false;
    }
    if (m_notifier == nullptr)
        return false; // no descriptor: the constructor said so
    // Hold replaces the whole set, so it gets the earlier signals plus the new one. m_watched
    // takes the copy only on success, so a failed call leaves the record as it was.
    sigset_t watched = m_watched;
    sigaddset(&watched, signal);
    if (!m_descriptor->Hold(watched)) {
        WriteRunLog(1, L"Signals: signal %d cannot be watched (errno %d).", signal, errno);
        return false;
    }
    m_watched = watched;
    // Watching the same signal again replaces its action.
    m_actions[signal] = std::move(action);
    return true;
}

void SignalWatcher::ReadPending()
{
    signalfd_siginfo info{};
    // The descriptor does not block, so the read fails once nothing is pending and the loop ends.
    while (::read(m_descriptor->Get(), &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info))) {
        if (const auto action = m_actions.find(static_cast<int>(info.ssi_signo)); action != m_actions.end())
            action->second();
    }
}

} // namespace pxr9::app
