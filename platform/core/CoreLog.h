#pragma once
// Lines the Win32-shaped layer reports about the program's own files (a settings file refused, say),
// for the program's run log, which lives above this layer. Lines written before the program names
// its sink are kept (the first kMaxPendingCoreLogLines of them) and handed over when it does; each line
// also goes to standard error. Thread-safe.

#include <cstddef>
#include <functional>
#include <string>

namespace pxr9::core {

inline constexpr std::size_t kMaxPendingCoreLogLines = 64;

using CoreLogSink = std::function<void(const std::string& line)>;

// Where lines go from now on (an empty sink: kept again until the next one).
void SetCoreLogSink(CoreLogSink sink);
// One line, in UTF-8.
void CoreLog(const std::string& line);

} // namespace pxr9::core
