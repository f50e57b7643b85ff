#pragma once
// The run log: the terminal's own day file log/<year>-<month>-<day>.txt beside the executable,
// one line per event, written by every subsystem through WriteRunLog.
//
// A line is written when its level is at most the threshold. The threshold is 0 until the
// application object raises it to 1 at start-up; the login window later sets the configured level.
// Each line is one open-append-close cycle under one process-wide lock, so lines of different
// threads never mix and other programs may read the file at any time.
//
// Server or user text goes in as a "%s" argument, never as the format: the format is ours.

#include "platform/core/CString.h"

// Sets the run-log path to <program folder>log/<name>. False (path unchanged) when the name is
// null or holds no '.'. Neither creates the folder nor opens the file.
bool OpenRunLog(const wchar_t* name);

// Appends "[level] [yyyy-mm-dd hh:mm:ss] " and the formatted text (cut at 4095 characters) as one
// line when level <= the threshold. The format follows CString::Format ("%s" is a wide string,
// "%lld" a 64-bit integer). A file that cannot be opened loses the line silently.
void WriteRunLog(int level, const wchar_t* format, ...);

// The threshold: lines above it are dropped before anything is locked or formatted.
void SetRunLogLevel(int level);
[[nodiscard]] int GetRunLogLevel();
// True when a line of the level would be written. Lines written per record of a long list check
// it first, so their arguments (texts copied out of the records) are built only when logged.
[[nodiscard]] bool IsRunLogWritten(int level);

namespace pxr9::foundation {

// The day file's name the application object opens: "%d-%d-%d.txt" of the local date, without zero
// padding (7 March 2024 gives "2024-3-7.txt").
[[nodiscard]] CString RunLogNameForToday();

// The current run-log path; empty until OpenRunLog succeeds.
[[nodiscard]] CString GetRunLogPath();

// Forgets the path and sets the threshold back to 0. For tests only.
void ResetRunLogForTesting();

} // namespace pxr9::foundation
