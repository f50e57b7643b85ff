#pragma once
// Waits for a running program to end before its files are replaced: by process id, or by the full
// path of its executable (every process of the same user whose /proc/<pid>/exe is that file).

#include <filesystem>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace pxr9::updater {

// The ids of running processes whose executable is `executable` (compared after resolving links).
[[nodiscard]] std::vector<pid_t> FindProcessesOf(const std::filesystem::path& executable);

// True once none of those processes runs; false when one still runs after timeoutMs of the
// platform clock. Checks every 100 ms.
[[nodiscard]] bool WaitForProgramExit(const std::filesystem::path& executable, std::int64_t timeoutMs);
[[nodiscard]] bool WaitForProcessExit(pid_t pid, std::int64_t timeoutMs);

} // namespace pxr9::updater
