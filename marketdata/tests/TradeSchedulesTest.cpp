/*
 * Tests whether a symbol trades at the trade server's present time and whether that time falls in
 * a holiday. The fixture registers a FixedSchedules object as the source of both lists; a test
 * fills its vectors, sets the server time and asks. Times are handled as UTC weekday and minute,
 * with no shift for summer time. Without a server time or a registered source both questions are
 * answered with false.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/ServerClock.h"
#include "marketdata/TradeSchedules.h"

#include <vector>

namespace pxr9::marketdata::testing {
namespace {

// Trade times are matched by these ids, holidays by the symbol's text, so the two kinds of test
// name their symbols differently.
constexpr std::uint32_t kGold = 7;
constexpr std::uint32_t kIndex = 8;

// The trade store's schedules as the tests set them.
class FixedSchedules final : public ITradeSchedules
{
public:
    std::vector<TradeTimeEntry> GetTradeTimes() const override { return tradeTimes; }
    std::vector<HolidayEntry> GetHolidays() const override { return holidays; }

    std::vector<TradeTimeEntry> tradeTimes;
    std::vector<HolidayEntry> holidays;
};

// Begin and end are minutes from midnight of the weekday given and may run past 1440 into the next
// day: 1560 is 02:00 of the day after.
TradeTimeEntry Entry(std::uint32_t symbolId, int weekday, int begin, int end, bool inForce = true, bool enabled = true)
{
    return TradeTimeEntry{symbolId, weekday, begin, end, inForce, enabled};
}

class TradeSchedulesTest : public ::testing::Test
{
protected:
    TradeSchedulesTest() { SetTradeSchedules(&schedules); }
    // The registered pointer is taken back before the member it points to is destroyed.
    ~TradeSchedulesTest() override { SetTradeSchedules(nullptr); }

    static void SetNow(std::int64_t t) { SetTradeServerTime(t); }

    MarketSandbox sandbox;
    FixedSchedules schedules;
};

TEST_F(TradeSchedulesTest, TradeTimesByUtcWeekdayAndMinute)
{
    // A time is compared with its own weekday's records and, with 1440 added, with those of the
    // day before. Thursday 01:00 is minute 60, or 1500 counted from Wednesday, which is where the
    // third record begins; Thursday 00:59 gives 1499 and is still closed.
    schedules.tradeTimes = {
        Entry(kGold, 1, 60, 1439),             // Monday 01:00-23:59
        Entry(kGold, 2, 1320, 1560),           // Tuesday 22:00 to Wednesday 02:00
        Entry(kGold, 3, 1500, 1560),           // Wednesday's record for Thursday 01:00-02:00
        Entry(kGold, 7, 1380, 1439),           // Sunday (sent as 7) 23:00-23:59
        Entry(kGold, 5, 0, 1439, true, false), // Friday, disabled
        Entry(kGold, 6, 0, 1439, false, true), // Saturday, no longer in force
        Entry(kIndex, 4, 0, 1439),             // another symbol's Thursday
    };
    struct Case
    {
        const char* what;
        std::int64_t time;
        bool open;
    };
    // Both end minutes belong to the session, and seconds do not count: 23:59:59 is still minute
    // 1439, and 02:00 is open where 02:01 is closed.
    const Case cases[] = {
        {"Monday before the open", Utc(2024, 1, 8, 0, 59), false},
        {"Monday at the open", Utc(2024, 1, 8, 1, 0), true},
        {"Monday at the last minute", Utc(2024, 1, 8, 23, 59, 59), true},
        {"Tuesday before the night session", Utc(2024, 1, 9, 21, 59), false},
        {"Tuesday night session", Utc(2024, 1, 9, 22, 0), true},
        {"Wednesday after midnight in Tuesday's session", Utc(2024, 1, 10, 1, 59), true},
        {"Wednesday at the session's end minute", Utc(2024, 1, 10, 2, 0), true},
        {"Wednesday after the session", Utc(2024, 1, 10, 2, 1), false},
        {"Thursday at midnight, before a record begun past midnight", Utc(2024, 1, 11, 0, 0), false},
        {"Thursday a minute before that record", Utc(2024, 1, 11, 0, 59), false},
        {"Thursday in the record begun past midnight", Utc(2024, 1, 11, 1, 0), true},
        {"Thursday at that record's end", Utc(2024, 1, 11, 2, 0), true},
        {"Sunday evening, weekday 7", Utc(2024, 1, 7, 23, 30), true},
        {"Friday, disabled record", Utc(2024, 1, 12, 12, 0), false},
        {"Saturday, record not in force", Utc(2024, 1, 13, 12, 0), false},
        {"Thursday, only another symbol trades", Utc(2024, 1, 11, 12, 0), false},
        {"summer Monday at the open: no summer-time shift", Utc(2024, 7, 1, 1, 0), true},
        {"summer Monday an hour earlier", Utc(2024, 7, 1, 0, 0), false},
        {"summer Tuesday night", Utc(2024, 7, 2, 22, 30), true},
    };
    for (const Case& c : cases) {
        SetNow(c.time);
        EXPECT_EQ(IsInTradeTime(kGold), c.open) << c.what;
    }
    // The same moment at which the other symbol was found closed above: records apply only to the
    // symbol id they name.
    SetNow(Utc(2024, 1, 11, 12, 0));
    EXPECT_TRUE(IsInTradeTime(kIndex));
}

TEST_F(TradeSchedulesTest, HolidaysByTimeRangeAndSymbolText)
{
    // Both ends of the range belong to the holiday, to the second. One record can list several
    // symbols, separated by commas, and a record that is switched off does not count.
    schedules.holidays = {
        HolidayEntry{Utc(2024, 12, 25), Utc(2024, 12, 25, 23, 59, 59), true, L"XAUUSD,XAGUSD"},
        HolidayEntry{Utc(2024, 1, 1), Utc(2024, 1, 1, 23, 59, 59), false, L"XAUUSD"},
    };
    struct Case
    {
        const char* what;
        const wchar_t* symbol;
        std::int64_t time;
        bool holiday;
    };
    const Case cases[] = {
        {"listed symbol during the holiday", L"XAUUSD", Utc(2024, 12, 25, 10, 0), true},
        {"second listed symbol", L"XAGUSD", Utc(2024, 12, 25, 10, 0), true},
        {"unlisted symbol", L"EURUSD", Utc(2024, 12, 25, 10, 0), false},
        {"a second before the holiday", L"XAUUSD", Utc(2024, 12, 24, 23, 59, 59), false},
        {"its last second", L"XAUUSD", Utc(2024, 12, 25, 23, 59, 59), true},
        {"the day after", L"XAUUSD", Utc(2024, 12, 26), false},
        {"disabled holiday", L"XAUUSD", Utc(2024, 1, 1, 12, 0), false},
    };
    for (const Case& c : cases) {
        SetNow(c.time);
        EXPECT_EQ(IsHoliday(c.symbol), c.holiday) << c.what;
    }
}

TEST_F(TradeSchedulesTest, NothingIsOpenOrClosedWithoutClockOrSchedules)
{
    // Both records cover the moment set below, so a false answer can only come from the missing
    // clock or the missing schedules.
    schedules.tradeTimes = {Entry(kGold, 1, 0, 1439)};
    schedules.holidays = {HolidayEntry{Utc(2024, 1, 1), Utc(2030, 1, 1), true, L"XAUUSD"}};
    // Before the trade server's first time.
    EXPECT_FALSE(IsInTradeTime(kGold));
    EXPECT_FALSE(IsHoliday(L"XAUUSD"));

    // The checks above have to run before this call, as it gives the clock its first time.
    SetNow(Utc(2024, 1, 8, 12, 0));
    EXPECT_TRUE(IsInTradeTime(kGold));
    EXPECT_TRUE(IsHoliday(L"XAUUSD"));
    // The server time stays set, so this half tests the missing source alone.
    SetTradeSchedules(nullptr);
    EXPECT_FALSE(IsInTradeTime(kGold));
    EXPECT_FALSE(IsHoliday(L"XAUUSD"));
}

} // namespace
} // namespace pxr9::marketdata::testing
