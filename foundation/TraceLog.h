#pragma once
// The start-up trace and error logs that the logging library (easylogging++) writes beside the run
// log: log/trace_<yyyymmdd>.log for every level and log/error_<yyyymmdd>.log for errors and fatal
// lines, each rolled over at 1 MiB. A "log.conf" file beside the executable, when present, replaces
// this set-up with its own configuration. The application calls ConfigureTraceLogs once at start-up,
// before other threads log.

namespace pxr9::foundation {

// Creates the log folder and configures the default logger; returns true when log.conf was used.
bool ConfigureTraceLogs();

} // namespace pxr9::foundation
