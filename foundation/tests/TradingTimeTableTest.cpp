#include "foundation/TradingTimeTable.h"

#include "testsupport/AppDirSandbox.h"
#include "testsupport/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using pxr9::foundation::DaySessionList;
using pxr9::foundation::Season;
using pxr9::foundation::TradingTimeTable;
using pxr9::foundation::testing::AppDirSandbox;
using pxr9::testing::ScopedTimeZone;

// One group element whose single day begins at the given hour, so a lookup shows which group the
// code fell into.
std::string GroupElement(const char* name, const char* codes, int hour)
{
    char day[160];
    std::snprintf(day, sizeof day, "<day week=\"0\" UPTREND=\"%02d:00:00\" UPTREND2=\"%02d:30:00\"/>", hour, hour);
    return std::string("<") + name + (codes ? std::string(" code=\"") + codes + "\"" : "") + ">" + day + "</" + name +
           ">\r\n";
}

// Summer groups numbered by hour: FX 1, Gold 2, CNH 3, USDX 4, GoldX 5, USOIL 6, UKOIL 7, CIF 8,
// HSI 9, SSI 10, ES 11, YM 12, NQ 13. The FX text also names an index and an oil code, which the
// prefix rules must win over.
std::string SummerOnlyFile()
{
    return "<TIMEZONE>\r\n<SUMMER>\r\n" + GroupElement("FX", "EURUSD,GBPUSD,DJ30,BRENT,SHARED", 1) +
           GroupElement("Gold", "XAUUSD,XAGUSD", 2) + GroupElement("CNH", "USDCNH", 3) +
           GroupElement("USDX", "USDX", 4) + GroupElement("GoldX", "XAUCNH,SHARED", 5) +
           GroupElement("USOIL", nullptr, 6) + GroupElement("UKOIL", nullptr, 7) + GroupElement("CIF", nullptr, 8) +
           GroupElement("HSI", nullptr, 9) + GroupElement("SSI", nullptr, 10) + GroupElement("ES", nullptr, 11) +
           GroupElement("YM", nullptr, 12) + GroupElement("NQ", nullptr, 13) + "</SUMMER>\r\n</TIMEZONE>\r\n";
}

// The begin hour of the code's summer group; 99 when the lookup left the list unchanged.
int SummerGroupHour(const TradingTimeTable& table, const char* code)
{
    DaySessionList sessions(1);
    sessions[0].uptrend.hour = 99;
    table.GetProductGroups(CString(code), sessions, Season::Summer);
    return sessions.empty() ? -1 : sessions[0].uptrend.hour;
}

TEST(TradingTimeTable, CodesFallIntoGroupsByCodeTextOilAndIndexPrefix)
{
    AppDirSandbox app;
    app.Write("config/gamename.xml", SummerOnlyFile());
    TradingTimeTable table;
    table.Load(0);

    const struct
    {
        const char* code;
        int hour;
    } cases[] =
        {
            {"EURUSD", 1},   {"XAUUSD", 2},   {"USDCNH", 3},   {"USDX", 4},
            {"XAUCNH", 5},   {"SHARED", 5}, // the later of two matching code texts wins
            {"", 5},                        // an empty code is in every text, so the last one (GoldX) wins
            {"CL", 6},       {"CLOIL", 6},    {"USOil", 6},    {"USOilSpot", 6},
            {"UKOil", 7},    {"BRENT", 7}, // also in the FX text: the oil rule overrides it
            {"BTCUSD", 7},                 // any code beginning with "B"
            {"CLWTI", 99},   {"XCLWTI", 99},  {"CHINA300", 8}, {"HK50", 9},
            {"HK50.x", 9},   {"JPN225", 10},  {"SP500", 11},   {"DJ30", 12},
            {"Tech100", 13}, {"tech100", 99}, {"NOSUCH", 99},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(SummerGroupHour(table, c.code), c.hour) << c.code;
    }
}

TEST(TradingTimeTable, DayTimesCarryOverFromThePreviousDayWhenTooShort)
{
    AppDirSandbox app;
    app.Write("config/gamename.xml", "<TIMEZONE><WINTER><FX code=\"EURUSD\">"
                                     "<day week=\"1\" UPTREND=\"6:00\" UPTREND2=\"05:30:15\" open=\"xx:yy:zz\"/>"
                                     "<day week=\"2\" UPTREND=\"07:15:45\" UPTREND2=\"\" close=\"22:00:00\"/>"
                                     "<day week=\"3\"/>"
                                     "<day week=\"300\" UPTREND=\"300:70:99\"/>"
                                     "</FX></WINTER></TIMEZONE>");
    TradingTimeTable table;
    table.Load(0);
    DaySessionList days;
    table.GetProductGroups(L"EURUSD", days, Season::Winter);
    ASSERT_EQ(days.size(), 4u);

    // Day 1: a short UPTREND keeps the initial zero; letters read as zero.
    EXPECT_EQ(days[0].week, 1);
    EXPECT_EQ(days[0].uptrend.hour, 0);
    EXPECT_EQ(days[0].uptrend2.hour, 5);
    EXPECT_EQ(days[0].uptrend2.minute, 30);
    EXPECT_EQ(days[0].uptrend2.second, 15);
    EXPECT_EQ(days[0].open.hour, 0);
    // Day 2: an empty UPTREND2 keeps day 1's value.
    EXPECT_EQ(days[1].uptrend.hour, 7);
    EXPECT_EQ(days[1].uptrend.minute, 15);
    EXPECT_EQ(days[1].uptrend.second, 45);
    EXPECT_EQ(days[1].uptrend2.minute, 30);
    EXPECT_EQ(days[1].close.hour, 22);
    // Day 3 has no times at all: everything as day 2.
    EXPECT_EQ(days[2].week, 3);
    EXPECT_EQ(days[2].uptrend.hour, 7);
    EXPECT_EQ(days[2].close.hour, 22);
    // Numbers beyond 8 bits are cut; the hour is the first two characters only.
    EXPECT_EQ(days[3].week, 300 & 0xFF);
    EXPECT_EQ(days[3].uptrend.hour, 30);
    EXPECT_EQ(days[3].uptrend.minute, 0); // ":7" reads as nothing
    EXPECT_EQ(days[3].uptrend.second, 99);
}

TEST(TradingTimeTable, TradeTimeComesFromTheFirstDayOfTheWeekdayOrTheSeasonDefault)
{
    AppDirSandbox app;
    app.Write("config/gamename.xml",
              "<TIMEZONE><SUMMER><Gold code=\"XAUUSD\">"
              "<day week=\"1\" UPTREND=\"06:10:00\" UPTREND2=\"05:20:00\"/>"
              "<day week=\"1\" UPTREND=\"08:00:00\" UPTREND2=\"08:00:00\"/>"
              "</Gold></SUMMER><WINTER><Gold code=\"XAUUSD\"><day week=\"1\" UPTREND=\"07:00:00\" "
              "UPTREND2=\"06:00:00\"/></Gold></WINTER></TIMEZONE>");
    TradingTimeTable table;
    table.Load(0);

    const struct
    {
        const char* name;
        const wchar_t* code;
        int weekday;
        Season season;
        int expected[4];
    } cases[] = {
        {"first of two summer days", L"XAUUSD", 1, Season::Summer, {6, 10, 5, 20}},
        {"winter day", L"XAUUSD", 1, Season::Winter, {7, 0, 6, 0}},
        {"weekday without a day, summer", L"XAUUSD", 2, Season::Summer, {3, 0, 3, 0}},
        {"weekday without a day, winter", L"XAUUSD", 2, Season::Winter, {4, 0, 4, 0}},
        {"code without a group", L"EURUSD", 1, Season::Summer, {3, 0, 3, 0}},
    };
    for (const auto& c : cases) {
        int got[4] = {-1, -1, -1, -1};
        table.GetTradeTime(c.code, c.weekday, c.season, got[0], got[1], got[2], got[3]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i], c.expected[i]) << c.name << " value " << i;
        }
    }
}

TEST(TradingTimeTable, ReadsTheFileOfTheLanguageType)
{
    AppDirSandbox app;
    for (int type = 0; type < 4; ++type) {
        const std::string name = type == 0 ? "config/gamename.xml" : "config/gamename" + std::to_string(type) + ".xml";
        app.Write(name, "<TIMEZONE><HISTORY time=\"" + std::to_string(1000 + type) + "\"/></TIMEZONE>");
    }
    TradingTimeTable table;
    for (int type = 0; type < 4; ++type) {
        table.Load(type);
        EXPECT_EQ(table.GetHistoryTime(), 1000 + type) << type;
    }
    table.Load(5);
    EXPECT_EQ(table.GetHistoryTime(), 0);
    table.Load(-1);
    EXPECT_EQ(table.GetHistoryTime(), 0);
}

TEST(TradingTimeTable, MissingOrDamagedFilesLeaveWhatCannotBeReadEmpty)
{
    AppDirSandbox app;
    TradingTimeTable table;
    int hour = -1, minute = -1, endHour = -1, endMinute = -1;

    table.Load(0); // no file
    table.GetTradeTime(L"", 0, Season::Summer, hour, minute, endHour, endMinute);
    EXPECT_EQ(hour, 3);

    // A file with only the SUMMER block: winter lists stay empty.
    app.Write("config/gamename.xml", SummerOnlyFile());
    table.Load(0);
    table.GetTradeTime(L"EURUSD", 0, Season::Winter, hour, minute, endHour, endMinute);
    EXPECT_EQ(hour, 4);
    EXPECT_EQ(SummerGroupHour(table, "EURUSD"), 1);

    // An unterminated file still yields the elements that were indexed before the damage.
    app.Write("config/gamename.xml", "<TIMEZONE><SUMMER><FX code=\"EURUSD\"><day week=\"0\" UPTREND=\"01:00:00\"/>"
                                     "</FX><Gold code=\"XAUUSD\"><day week=\"0\" UPTREND=\"0");
    table.Load(0);
    EXPECT_EQ(SummerGroupHour(table, "EURUSD"), 1);

    // Reloading a file without tables empties what an earlier load read.
    app.Write("config/gamename.xml", "not xml at all");
    table.Load(0);
    EXPECT_EQ(SummerGroupHour(table, "EURUSD"), 99);
}

TEST(TradingTimeTable, ShippedFilesCoverTheServedSymbols)
{
    // The files installed beside the test program (copied from resources/config).
    TradingTimeTable table;
    table.Load(0);
    const struct
    {
        const wchar_t* code;
        int summerBegin;
        int winterBegin;
    } cases[] = {
        {L"XAUUSD", 6, 7}, {L"XAGUSD", 6, 7}, {L"USDX", 6, 7},  {L"DJ30", 6, 7},   {L"HK50", 9, 9},
        {L"USDCNH", 5, 6}, {L"USOil", 6, 7},  {L"UKOil", 8, 9}, {L"EURUSD", 5, 6}, {L"USDJPY", 5, 6},
    };
    for (const auto& c : cases) {
        for (int weekday = 0; weekday <= 5; ++weekday) {
            int hour = -1, minute = -1, endHour = -1, endMinute = -1;
            table.GetTradeTime(c.code, weekday, Season::Summer, hour, minute, endHour, endMinute);
            EXPECT_EQ(hour, c.summerBegin) << c.code;
            table.GetTradeTime(c.code, weekday, Season::Winter, hour, minute, endHour, endMinute);
            EXPECT_EQ(hour, c.winterBegin) << c.code;
        }
    }
}

TEST(UsSummerTime, RangeRunsFromSecondSundayOfMarchToFirstSundayOfNovemberLocalMidnight)
{
    const struct
    {
        const char* zone;
        std::time_t t;
        LONG start;
        LONG end;
    } cases[] = {
        {"UTC", 1718000000, 1710028800, 1730592000},              // 2024: 10 March to 3 November
        {"America/New_York", 1718000000, 1710046800, 1730606400}, // midnights of the local zone
        {"Asia/Shanghai", 1718000000, 1710000000, 1730563200},
        {"UTC", 1680000000, 1678579200, 1699142400},           // 2023: 12 March to 5 November
        {"UTC", 1780000000, 1772928000, 1793491200},           // 2026: 8 March to 1 November
        {"UTC", 1704049200, 1678579200, 1699142400},           // 31 Dec 2023 19:00 UTC is 2023...
        {"Asia/Shanghai", 1704049200, 1710000000, 1730563200}, // ...but already 2024 in Shanghai
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        LONG start = 0;
        LONG end = 0;
        GetUsSummerTimeRange(c.t, start, end);
        EXPECT_EQ(start, c.start) << c.zone << " " << c.t;
        EXPECT_EQ(end, c.end) << c.zone << " " << c.t;
    }
}

} // namespace
