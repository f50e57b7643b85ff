#pragma once
// The daily sessions of the symbol groups in US summer and winter time, read from the trading-time
// file of the interface language (<program folder>config/gamename.xml for language type 0,
// gamename1.xml to gamename3.xml for 1 to 3):
//
//   <TIMEZONE>
//     <WINTER> / <SUMMER>
//       <FX code="EURUSD,GBPUSD,..."> (and Gold, CNH, USDX, USOIL, UKOIL, GoldX, CIF, HSI, SSI, ES,
//                                      YM, NQ)
//         <day week="1" UPTREND="06:00:00" UPTREND2="05:00:00" open="06:00:00" close="05:00:00"/>
//     <HISTORY time="..."/>
//
// The configuration object owns one table, loads it at start-up and answers the trading-time logic
// of the data hub from it. A missing or damaged file leaves whatever could not be read empty.
// UI thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <ctime>
#include <vector>

namespace pxr9::foundation {

struct SessionClock
{
    BYTE hour = 0;
    BYTE minute = 0;
    BYTE second = 0;
};

// One weekday of a group: the trading day's begin (UPTREND) and end (UPTREND2), the weekday number
// as the file gives it, and the day's open and close.
struct DaySession
{
    SessionClock uptrend;
    SessionClock uptrend2;
    BYTE week = 0;
    SessionClock open;
    SessionClock close;
};

using DaySessionList = std::vector<DaySession>;

enum class Season
{
    Winter,
    Summer,
};

// The file of a language type; empty for a type without a file (anything but 0 to 3).
[[nodiscard]] CString TradingTimeFilePath(int langType);

class TradingTimeTable final
{
public:
    // Empties the table and reads the file of the language type. The WINTER and SUMMER blocks are
    // read independently; a missing block, group or file leaves its lists empty.
    void Load(int langType);

    // Copies into `sessions` the list of the group the code belongs to in the season; leaves it
    // unchanged when no group applies. Group of a code: among FX, Gold, CNH, USDX and GoldX the last
    // whose code text contains the code (an empty code is in every text); overridden by the oil
    // groups for codes beginning with "CL" or "USOil" (USOIL) and "B" or "UKOil" (UKOIL), unless the
    // code contains "CLWTI"; and by the index groups for codes beginning with "CHINA300" (CIF),
    // "HK50" (HSI), "JPN225" (SSI), "SP500" (ES), "DJ30" (YM) and "Tech100" (NQ).
    void GetProductGroups(const CString& code, DaySessionList& sessions, Season season) const;

    // Begin (UPTREND) and end (UPTREND2) hour and minute of the code's first session on the weekday
    // in the season; 03:00 to 03:00 in summer and 04:00 to 04:00 in winter when there is none.
    void GetTradeTime(const CString& code, int weekday, Season season, int& beginHour, int& beginMinute, int& endHour,
                      int& endMinute) const;

    // The HISTORY element's time; 0 when the file has none.
    [[nodiscard]] INT64 GetHistoryTime() const { return m_historyTime; }

private:
    // The groups in the file's element names; the first five are matched by their code texts.
    enum Group
    {
        kFx,
        kGold,
        kCnh,
        kUsdx,
        kGoldX,
        kUsOil,
        kUkOil,
        kCif,
        kHsi,
        kSsi,
        kEs,
        kYm,
        kNq,
        kGroupCount,
    };
    static constexpr int kCodeGroupCount = kGoldX + 1;

    struct SeasonTable
    {
        std::array<DaySessionList, kGroupCount> sessions;
        std::array<CString, kCodeGroupCount> codes;
    };

    static const wchar_t* const kGroupNames[kGroupCount];

    // The group of a code, or kGroupCount when none applies.
    [[nodiscard]] int GroupOf(const CString& code, const SeasonTable& table) const;
    [[nodiscard]] const SeasonTable& TableOf(Season season) const;

    SeasonTable m_winter;
    SeasonTable m_summer;
    INT64 m_historyTime = 0;
};

} // namespace pxr9::foundation

// The US summer-time range of t's local year: from local midnight of the second Sunday of March to
// local midnight of the first Sunday of November, as seconds since 1970.
void GetUsSummerTimeRange(std::time_t t, LONG& start, LONG& end);
