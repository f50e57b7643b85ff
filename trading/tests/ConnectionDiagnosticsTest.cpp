/*
 * Checks the helpers that find a MAC address and measure CPU load and memory. Most tests feed
 * fixed input to the computing part, SelectMacAddress, CpuUsageMeter or ComputeMemoryStatus with
 * ReadKbField, so the results can be worked out by hand. One further test per group calls the
 * system function itself, where values differ between machines and only success, form or range can
 * be checked.
 */
#include "trading/MacAddress.h"
#include "trading/ProcessLoad.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using pxr9::trading::CpuUsageMeter;
using pxr9::trading::MemoryStatus;
using pxr9::trading::NetworkInterfaceEntry;
using pxr9::trading::SelectMacAddress;

TEST(MacAddress, TakesTheFirstRealInterfaceByIndex)
{
    const std::vector<NetworkInterfaceEntry> entries{
        {3, false, {0x02, 0x42, 0xac, 0x11, 0x00, 0x02}},
        {1, true, {0, 0, 0, 0, 0, 0}}, // loopback
        {2, false, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}},
    };
    // The index decides, not the list order: 1 is loopback, so 2 wins although it stands last and
    // 3 stands first.
    EXPECT_EQ(SelectMacAddress(entries), "00-1A-2B-3C-4D-5E");
}

TEST(MacAddress, SkipsEntriesThatAreNoEthernetAddress)
{
    struct Case
    {
        const char* name;
        std::vector<NetworkInterfaceEntry> entries;
        const char* expected;
    };
    // An empty text is the answer when no entry qualifies. The tunnel case shows that a rejected
    // entry does not end the search, as index 5 is still reached.
    const Case cases[] = {
        {"no interfaces", {}, ""},
        {"only loopback", {{1, true, {1, 2, 3, 4, 5, 6}}}, ""},
        {"all-zero address", {{2, false, {0, 0, 0, 0, 0, 0}}}, ""},
        {"tunnel without address",
         {{2, false, {}}, {5, false, {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}}},
         "AA-BB-CC-DD-EE-FF"},
        {"infiniband length", {{2, false, std::vector<std::uint8_t>(20, 1)}}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectMacAddress(c.entries), c.expected) << c.name;
    }
}

TEST(MacAddress, SystemCallGivesTheFormOrLeavesTheTextEmpty)
{
    std::string text;
    const int result = GetMacAddress(text);
    if (result == 0) {
        EXPECT_TRUE(std::regex_match(text, std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}"))) << text;
    } else {
        EXPECT_TRUE(text.empty());
    }
}

TEST(ProcessCpuUsage, FirstReadingIsZeroThenTimeOverElapsedPerProcessor)
{
    CpuUsageMeter meter(4);
    EXPECT_EQ(meter.Next(5'000'000, 1000), 0.0);
    // 200 ms of CPU time (2,000,000 x 100 ns) over 1000 ms on 4 processors: 5 %.
    EXPECT_DOUBLE_EQ(meter.Next(7'000'000, 2000), 5.0);
    // The tick count wraps at 2^32.
    CpuUsageMeter wrapping(1);
    (void)wrapping.Next(0, 0xFFFFFF00u);
    // Modulo 2^32 the step from 0xFFFFFF00 to 0x64 is 256 + 100 = 356 ms, and 100 ms of CPU time
    // in that span is about 28.09 %.
    EXPECT_DOUBLE_EQ(wrapping.Next(1'000'000, 0x00000064u), 1'000'000.0 * 100.0 / 356.0 / 10000.0);
}

TEST(ProcessCpuUsage, ReadingInTheSameMillisecondGivesZeroNotADivisionByZero)
{
    CpuUsageMeter meter(2);
    (void)meter.Next(1'000, 500);
    EXPECT_EQ(meter.Next(9'000, 500), 0.0);
}

TEST(ProcessCpuUsage, SystemReadingSucceeds)
{
    double percent = -1;
    ASSERT_TRUE(GetProcessCpuUsage(percent));
    EXPECT_GE(percent, 0.0);
}

TEST(MemoryStatus, ComputesLoadAndFreeMegabytes)
{
    const std::string meminfo = "MemTotal:        8000000 kB\nMemFree:  100 kB\nMemAvailable:    2000000 kB\n";
    const std::string selfStatus = "Name:\ttest\nVmPeak:\t  999 kB\nVmSize:\t  1048576 kB\n";
    MemoryStatus status;
    ASSERT_TRUE(pxr9::trading::ComputeMemoryStatus(meminfo, selfStatus, std::uint64_t{4} << 30, status));
    // (8000000 - 2000000) / 8000000 = 75 %, so the load rests on MemAvailable; MemFree would give
    // nearly 100.
    EXPECT_EQ(status.loadPercent, 75u);
    EXPECT_EQ(status.availablePhysMb, 2000000u * 1024 >> 20);
    // 4 GiB of address space less 1 GiB of VmSize leaves 3072 MB; taking VmPeak instead would
    // leave 4095.
    EXPECT_EQ(status.availableVirtMb, 3072u);
}

TEST(MemoryStatus, MissingFieldsFail)
{
    MemoryStatus status;
    EXPECT_FALSE(pxr9::trading::ComputeMemoryStatus("MemTotal: 10 kB\n", "VmSize: 1 kB\n", 1 << 30, status));
    EXPECT_FALSE(pxr9::trading::ComputeMemoryStatus("MemTotal: 10 kB\nMemAvailable: 5 kB\n", "", 1 << 30, status));
    // "VmSize" must be a field name, not part of another one.
    std::uint64_t bytes = 0;
    EXPECT_FALSE(pxr9::trading::ReadKbField("XVmSize: 4 kB\n", "VmSize", bytes));
    // The hit inside XVmSize must not stop the search: the real field follows, and its 8 kB come
    // back as 8192 bytes.
    ASSERT_TRUE(pxr9::trading::ReadKbField("XVmSize: 4 kB\nVmSize: 8 kB\n", "VmSize", bytes));
    EXPECT_EQ(bytes, 8192u);
}

TEST(MemoryStatus, SystemReadingSucceeds)
{
    MemoryStatus status;
    ASSERT_TRUE(GetMemoryStatus(status));
    EXPECT_LE(status.loadPercent, 100u);
    EXPECT_GT(status.availablePhysMb, 0u);
}

} // namespace
