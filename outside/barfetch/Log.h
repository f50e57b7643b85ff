#pragma once
// Where the download libraries report what happens on their connections: connects, drops, bad
// frames, error answers of the server. The library sits below the terminal's run log, so the
// terminal installs a handler that forwards the lines (levels as the run log's: 1 failures,
// 2 notable events, 3 data, 4 connection chatter). Without a handler, levels 1 and 2 go to stderr.

#include <functional>
#include <string>

namespace pxr9::barfetch {

using LogHandler = std::function<void(int level, const std::string& text)>;

// Process-wide; may be called from any thread. An empty handler restores the stderr default.
void SetLogHandler(LogHandler handler);
void Log(int level, const std::string& text);

} // namespace pxr9::barfetch
