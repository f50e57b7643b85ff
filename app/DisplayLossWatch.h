#pragma once
// When the connection to the display breaks, Qt's X11 platform warns "The X11 connection broke"
// and calls exit(): the static objects would then be destroyed while the feed's and the gateway's
// threads still run, and the terminal would die with SIGSEGV. The watch sees that warning first
// (as the program's Qt message handler, passing every message on): it writes the cause to the run
// log, runs the save given for this end (the session would be lost otherwise) and stops the process
// at once, before exit() is reached. UI thread.

#include <functional>

namespace pxr9::app {

// Installs the watch in front of the current Qt message handler (once per process).
void InstallDisplayLossWatch();

// What runs once the display is lost, right before the process stops; empty: nothing.
void SetDisplayLossSave(std::function<void()> save);

} // namespace pxr9::app
