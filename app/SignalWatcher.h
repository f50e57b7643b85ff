#pragma once
// The signals the terminal reads on its UI thread (SIGTERM, SIGINT and SIGHUP end it in order,
// saving the session; SIGUSR1 asks for a text audit). A watched signal must be blocked in every
// thread, or the kernel may deliver it
// to a thread that does not block it and its default effect ends the program: main() blocks them
// first, before any thread exists, so every thread started later (Qt's, the libraries', ours)
// inherits the mask. One signal descriptor then holds them all; a socket notifier on the UI thread
// reads it and runs the action given for each signal there. Made and used on the UI thread.

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <span>

class QSocketNotifier;

namespace pxr9::app {

// The signals that end the terminal in order: the desktop's or the system's stop, an interrupt, and
// the hang-up of the terminal or session the program was started from.
inline constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Blocks the signals for the calling thread and every thread it starts from now on; call at the
// start of main(), before any thread exists.
void BlockSignals(std::span<const int> signals);

class SignalWatcher final
{
public:
    using Action = std::function<void()>;

    SignalWatcher();
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // From now on the signal runs the action on the UI thread (once for any number of the signal
    // pending together). False, with a run-log line, when the calling thread does not block the
    // signal (it could end the program instead) or the descriptor cannot take it.
    bool Watch(int signal, Action action);

private:
    class Descriptor;

    void ReadPending();

    sigset_t m_watched{};
    std::map<int, Action> m_actions;
    std::unique_ptr<Descriptor> m_descriptor;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace pxr9::app
