/*
 * Turns two CPU time readings into a percentage and the text of two /proc files into memory
 * figures. The arithmetic and the parsing work on plain values passed in, while the two global
 * functions at the end make the system calls and feed them. The only state kept between calls is
 * one static meter behind a mutex, so a CPU figure covers the time since the last successful call
 * from whichever thread made it.
 */
#include "trading/ProcessLoad.h"

#include "platform/core/Clock.h"
#include "platform/core/FileBytes.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

namespace pxr9::trading {
namespace {

// The user part of a 64-bit Linux address space (47 bits), used when the process has no limit.
constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;

std::uint32_t Megabytes(std::uint64_t bytes)
{
    return static_cast<std::uint32_t>(bytes >> 20);
}

} // namespace

double CpuUsageMeter::Next(std::int64_t cpuTime100ns, std::uint32_t tickMs)
{
    double percent = 0.0;
    const std::uint32_t elapsedMs = tickMs - m_lastTick; // wraps like the tick count
    if (m_hasSample && elapsedMs != 0) {
        // A millisecond holds 10,000 units of 100 ns, hence the second divisor. Example: 5,000,000
        // units used in 1000 ms on 4 processors give 50 percent of one processor and 12.5 percent
        // of the machine.
        percent = static_cast<double>(cpuTime100ns - m_lastCpuTime) * 100.0 / elapsedMs / 10000.0 / m_processors;
    }
    m_hasSample = true;
    m_lastCpuTime = cpuTime100ns;
    m_lastTick = tickMs;
    return percent;
}

bool ReadKbField(const std::string& text, const char* name, std::uint64_t& bytes)
{
    // The leading newline and the colon make the match a whole field name at the start of a line;
    // the text gets a newline in front so that its first line can match too.
    const std::string key = std::string("\n") + name + ":";
    const std::string padded = "\n" + text;
    const std::size_t at = padded.find(key);
    if (at == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const char* value = padded.c_str() + at + key.size();
    const unsigned long long kb = std::strtoull(value, &end, 10);
    // strtoull leaves end at the start when it finds no digits, which tells an unreadable value
    // from a real 0.
    if (end == value) {
        return false;
    }
    bytes = static_cast<std::uint64_t>(kb) * 1024;
    return true;
}

bool ComputeMemoryStatus(const std::string& meminfo, const std::string& selfStatus, std::uint64_t addressSpaceLimit,
                         MemoryStatus& status)
{
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    std::uint64_t used = 0;
    if (!ReadKbField(meminfo, "MemTotal", total) || total == 0 || !ReadKbField(meminfo, "MemAvailable", available) ||
        !ReadKbField(selfStatus, "VmSize", used)) {
        return false;
    }
    // Keeps the unsigned subtraction below from wrapping if available exceeds total. With a total
    // of 8000 and 2000 available the load is 75.
    available = std::min(available, total);
    status.loadPercent = static_cast<std::uint32_t>((total - available) * 100 / total);
    status.availablePhysMb = Megabytes(available);
    // A limit at or below the current use counts as 0 free, not as a wrapped huge number.
    status.availableVirtMb = Megabytes(addressSpaceLimit > used ? addressSpaceLimit - used : 0);
    return true;
}

} // namespace pxr9::trading

bool GetProcessCpuUsage(double& percent)
{
    static std::mutex mutex;
    static pxr9::trading::CpuUsageMeter meter(static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
    timespec cpu{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0) {
        return false;
    }
    const std::int64_t cpuTime100ns = static_cast<std::int64_t>(cpu.tv_sec) * 10'000'000 + cpu.tv_nsec / 100;
    // The meter's previous sample is replaced on each call, so concurrent callers must take turns.
    const std::lock_guard lock(mutex);
    percent = meter.Next(cpuTime100ns, GetTickCount());
    return true;
}

bool GetMemoryStatus(pxr9::trading::MemoryStatus& status)
{
    rlimit limit{};
    const std::uint64_t addressSpace = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                           ? static_cast<std::uint64_t>(limit.rlim_cur)
                                           : pxr9::trading::kUserAddressSpace;
    const std::optional<std::string> meminfo = pxr9::core::ReadFileBytes(L"/proc/meminfo");
    const std::optional<std::string> selfStatus = pxr9::core::ReadFileBytes(L"/proc/self/status");
    return meminfo && selfStatus && pxr9::trading::ComputeMemoryStatus(*meminfo, *selfStatus, addressSpace, status);
}
