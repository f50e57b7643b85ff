#pragma once
// The process figures written to the run log when the trade channel drops: the process's CPU use
// since the previous reading, and the machine's memory load with the free physical and virtual
// memory.

#include <cstdint>
#include <string>

namespace pxr9::trading {

// CPU use between readings: (CPU time used) / (time passed) / processors, in percent. The first
// reading gives 0; a reading in the same millisecond as the previous one gives 0 instead of
// dividing by zero.
class CpuUsageMeter final
{
public:
    explicit CpuUsageMeter(unsigned processors) : m_processors(processors == 0 ? 1 : processors) {}

    // cpuTime100ns: kernel + user time of the process in 100-ns units; tickMs: GetTickCount.
    [[nodiscard]] double Next(std::int64_t cpuTime100ns, std::uint32_t tickMs);

private:
    unsigned m_processors;
    bool m_hasSample = false;
    std::int64_t m_lastCpuTime = 0;
    std::uint32_t m_lastTick = 0;
};

struct MemoryStatus
{
    std::uint32_t loadPercent = 0;     // share of physical memory in use
    std::uint32_t availablePhysMb = 0; // physical memory available, MB
    std::uint32_t availableVirtMb = 0; // address space still free for this process, MB
};

// A "<name>: <n> kB" field of /proc/meminfo or /proc/self/status, in bytes; false when absent.
bool ReadKbField(const std::string& text, const char* name, std::uint64_t& bytes);

// The figures from the texts of /proc/meminfo and /proc/self/status and the process's
// address-space limit in bytes; false when a needed field is missing.
bool ComputeMemoryStatus(const std::string& meminfo, const std::string& selfStatus, std::uint64_t addressSpaceLimit,
                         MemoryStatus& status);

} // namespace pxr9::trading

// The process's CPU use in percent since the previous call (0 on the first call of the process);
// false when the process times cannot be read.
bool GetProcessCpuUsage(double& percent);
// False when the memory figures cannot be read.
bool GetMemoryStatus(pxr9::trading::MemoryStatus& status);
