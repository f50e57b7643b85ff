/*
 * Reads SIGTERM and SIGINT from a signal descriptor and turns each into a window message.
 * BlockStopSignals comes first; the constructor opens the descriptor, and nothing is read from it
 * until Watch sets up the notifier.
 */
#include "app/StopSignalWatcher.h"

#include "foundation/RunLog.h"
#include "platform/core/Messages.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace pxr9::app {
namespace {

// Blocking and the descriptor share this one set, so the two cannot differ.
sigset_t StopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    return stopSignals;
}

} // namespace

void BlockStopSignals()
{
    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
}

StopSignalWatcher::StopSignalWatcher()
{
    const sigset_t stopSignals = StopSignals();
    m_descriptor = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
}

StopSignalWatcher::~StopSignalWatcher()
{
    // The notifier must be gone before the descriptor it watches is closed.
    m_notifier.reset();
    if (m_descriptor >= 0)
        close(m_descriptor);
}

void StopSignalWatcher::Watch(HWND target, UINT message)
{
    if (m_descriptor < 0)
        return;
    // A further call replaces the notifier, so only the latest target gets the message.
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this, target, message] {
        signalfd_siginfo info{};
        while (read(m_descriptor, &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info))) {
            WriteRunLog(1, L"Stop signal %d received.", static_cast<int>(info.ssi_signo));
            ::PostMessage(target, message, 0, 0);
        }
    });
}

} // namespace pxr9::app
