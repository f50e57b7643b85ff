// The end-to-end tests run the broker and the terminal on one wall clock moved to the middle of
// the broker's trading day, so that what they show does not depend on the hour or the weekday the
// tests happen to run at.

#include "testsupport/MidTradingDay.h"
#include "testsupport/ProgramSandbox.h"

#include "sim/lib/TradingDay.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace pxr9::app::testing {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
// Wednesday 2026-12-16 00:00 UTC.
constexpr std::int64_t kWednesday = 1797379200;

TEST(MidTradingDay, EveryHourOfTheWeekMovesToTheNearestWednesdayMorningHalfWayThroughTheBrokersDay)
{
    for (std::int64_t now = kWednesday - 7 * kDay; now < kWednesday + 7 * kDay; now += kHour + 17) {
        const std::int64_t shifted = now + pxr9::testing::ShiftToMidTradingDay(now);
        const std::time_t seconds = static_cast<std::time_t>(shifted);
        std::tm parts{};
        gmtime_r(&seconds, &parts);
        ASSERT_EQ(parts.tm_wday, 3) << now;
        ASSERT_EQ(parts.tm_hour * kHour + parts.tm_min * 60 + parts.tm_sec, 6 * kHour) << now;
        ASSERT_LE(std::llabs(shifted - now), 3 * kDay + 18 * kHour) << now;
        ASSERT_EQ(shifted - sim::TradingDayBegin(sim::TradingDayOf(shifted)), 12 * kHour) << now;
    }
}

// The terminal of a sandbox lives on the sandbox's clock, and logs in to the broker on the same
// clock: its run log is named by the shifted day.
TEST(SandboxClock, TheTerminalLogsInAndWritesItsRunLogUnderTheDayOfTheShiftedClock)
{
    const std::time_t started = std::time(nullptr);
    ProgramSandbox sandbox;
    ASSERT_TRUE(sandbox.StartBroker()) << sandbox.BrokerOutput();
    sandbox.StartTerminal({EncryptedLoginLink("login_name=80001&amp;pwd=123456&amp;account_type=demo&amp;lang=en")});
    ASSERT_TRUE(sandbox.WaitForRunLog("ShowMainFrameAfterLogin: the main frame is shown")) << sandbox.RunLog();

    const std::time_t shifted = static_cast<std::time_t>(started + pxr9::testing::ShiftToMidTradingDay(started));
    std::tm parts{};
    localtime_r(&shifted, &parts);
    const std::string name = std::to_string(parts.tm_year + 1900) + "-" + std::to_string(parts.tm_mon + 1) + "-" +
                             std::to_string(parts.tm_mday) + ".txt";
    EXPECT_TRUE(std::filesystem::exists(sandbox.TerminalFolder() + "log/" + name)) << name;
}

} // namespace
} // namespace pxr9::app::testing
