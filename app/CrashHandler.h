#pragma once
// The crash handler: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) it writes a
// report into log/ beside the program: the signal, a backtrace and the end of the day's run log
// (which never holds a password or token). Nothing is sent anywhere and no screenshot is taken.
// The signal then takes its default course, so the process still ends with it.

#include "platform/core/CString.h"

namespace pxr9::app {

// Installs the handlers; the report's and the run log's paths are fixed now (the handler may not
// allocate). Call after the run log is opened.
void InstallCrashHandler();
// The report's path for this process: log/crash_<pid>.txt.
[[nodiscard]] CString CrashReportPath();

} // namespace pxr9::app
