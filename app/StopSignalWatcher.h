#pragma once
// SIGTERM and SIGINT end the terminal in order: the signals are blocked in every thread from the
// start of main() and read through a signal descriptor on the UI thread, which asks the target
// window to shut down (the message given). UI thread only.

#include "platform/core/WinTypes.h"

#include <memory>

class QSocketNotifier;

namespace pxr9::app {

// Blocks SIGTERM and SIGINT for the calling thread and every thread it starts later; call first
// in main().
void BlockStopSignals();

class StopSignalWatcher final
{
public:
    StopSignalWatcher();
    ~StopSignalWatcher();
    StopSignalWatcher(const StopSignalWatcher&) = delete;
    StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

    // From now on a stop signal posts the message to the window (wParam, lParam 0).
    void Watch(HWND target, UINT message);

private:
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace pxr9::app
