/*
 * Holds the weekly trading sessions of product groups for winter and summer, read from one XML
 * file per language. Load rebuilds both season tables; a lookup then goes from the product code to
 * its group (GroupOf), to that group's sessions and, in GetTradeTime, to the weekday. After a
 * failed load the tables are empty and GetTradeTime answers with the season's default clock. The
 * functions at the end work out the summer time range from the calendar alone and use no table.
 */
#include "foundation/TradingTimeTable.h"

#include "foundation/ConfigPaths.h"
#include "foundation/XmlDoc.h"

#include <cwchar>
#include <iterator>

namespace pxr9::foundation {
namespace {

// The position is the language type: 0 reads gamename.xml, 3 reads gamename3.xml.
constexpr const wchar_t* kFileNames[] = {L"gamename.xml", L"gamename1.xml", L"gamename2.xml", L"gamename3.xml"};

// A time text "hh:mm:ss": shorter texts carry no time.
constexpr int kTimeTextLength = 8;

// Used as both begin and end when no session matches, so begin equal to end is what a caller gets
// for a code or weekday that is not listed.
constexpr SessionClock kSummerDefault{3, 0, 0};
constexpr SessionClock kWinterDefault{4, 0, 0};

BYTE ParseByte(const CString& text)
{
    // Base 10 is explicit so that "08" reads as 8, not as an octal number. Text without leading
    // digits gives 0, and the cast keeps just the low eight bits.
    return static_cast<BYTE>(std::wcstol(text.GetString(), nullptr, 10));
}

// Sets the clock from "hh:mm:ss" (hour from the first two characters, minute from the two after
// the third, second from the last two); a shorter text leaves it as it was.
void ParseClock(const CString& text, SessionClock& clock)
{
    if (text.GetLength() < kTimeTextLength) {
        return;
    }
    // "06:30:15" gives 6, 30 and 15. The separators are skipped, not checked.
    clock.hour = ParseByte(text.Left(2));
    clock.minute = ParseByte(text.Mid(3, 2));
    clock.second = ParseByte(text.Right(2));
}

// The sessions of one group element, in file order. A day without a usable time keeps the value
// of the day before it.
DaySessionList ReadDays(const CXmlDoc& doc, int group)
{
    DaySessionList days;
    // Declared outside the loop on purpose: ParseClock leaves a clock alone when its text is too
    // short, which is how a day inherits the times of the day before it. The week number is not
    // inherited, as it is parsed afresh for each element.
    DaySession day;
    for (int elem = doc.FindNextElem(group, 0, L"day"); elem != 0; elem = doc.FindNextElem(group, elem, L"day")) {
        ParseClock(doc.GetAttribOf(elem, L"UPTREND"), day.uptrend);
        ParseClock(doc.GetAttribOf(elem, L"UPTREND2"), day.uptrend2);
        day.week = ParseByte(doc.GetAttribOf(elem, L"week"));
        ParseClock(doc.GetAttribOf(elem, L"open"), day.open);
        ParseClock(doc.GetAttribOf(elem, L"close"), day.close);
        days.push_back(day);
    }
    return days;
}

bool StartsWith(const CString& text, const wchar_t* prefix)
{
    return text.Str().starts_with(prefix);
}

} // namespace

// The position is the group number: Load stores the sessions under it and GroupOf returns it, so
// the order must agree with the Group enumerators. The first kCodeGroupCount entries also take a
// list of product codes from the file.
const wchar_t* const TradingTimeTable::kGroupNames[kGroupCount] = {
    L"FX", L"Gold", L"CNH", L"USDX", L"GoldX", L"USOIL", L"UKOIL", L"CIF", L"HSI", L"SSI", L"ES", L"YM", L"NQ",
};

CString TradingTimeFilePath(int langType)
{
    if (langType < 0 || langType >= static_cast<int>(std::size(kFileNames))) {
        return CString();
    }
    return AppConfigFile(kFileNames[langType]);
}

void TradingTimeTable::Load(int langType)
{
    // Cleared before anything can fail, so that a failed load leaves no sessions of the previous
    // language behind.
    m_winter = SeasonTable{};
    m_summer = SeasonTable{};
    m_historyTime = 0;

    const CString path = TradingTimeFilePath(langType);
    CXmlDoc doc;
    if (path.IsEmpty() || !doc.LoadFile(path)) {
        return;
    }
    doc.ParseDoc(); // A damaged file still yields the elements that could be indexed.

    const int root = doc.FindNextElem(0, 0, L"TIMEZONE");
    if (root == 0) {
        return;
    }
    // A season or group that is not in the file is skipped and its entries stay empty from the
    // reset above.
    const auto readSeason = [&](const wchar_t* name, SeasonTable& table) {
        const int season = doc.FindNextElem(root, 0, name);
        if (season == 0) {
            return;
        }
        for (int group = 0; group < kGroupCount; ++group) {
            const int elem = doc.FindNextElem(season, 0, kGroupNames[group]);
            if (elem == 0) {
                continue;
            }
            table.sessions[group] = ReadDays(doc, elem);
            if (group < kCodeGroupCount) {
                table.codes[group] = doc.GetAttribOf(elem, L"code");
            }
        }
    };
    readSeason(L"WINTER", m_winter);
    readSeason(L"SUMMER", m_summer);

    const int history = doc.FindNextElem(root, 0, L"HISTORY");
    if (history != 0) {
        m_historyTime = std::wcstoll(doc.GetAttribOf(history, L"time").GetString(), nullptr, 10);
    }
}

void TradingTimeTable::GetProductGroups(const CString& code, DaySessionList& sessions, Season season) const
{
    const SeasonTable& table = TableOf(season);
    const int group = GroupOf(code, table);
    // An unknown code leaves `sessions` as the caller passed it, so callers should pass an empty
    // list, as GetTradeTime does.
    if (group != kGroupCount) {
        sessions = table.sessions[group];
    }
}

void TradingTimeTable::GetTradeTime(const CString& code, int weekday, Season season, int& beginHour, int& beginMinute,
                                    int& endHour, int& endMinute) const
{
    DaySessionList sessions;
    GetProductGroups(code, sessions, season);
    const SessionClock fallback = season == Season::Summer ? kSummerDefault : kWinterDefault;
    SessionClock begin = fallback;
    SessionClock end = fallback;
    for (const DaySession& day : sessions) {
        // The first entry for the weekday wins. Its uptrend and uptrend2 clocks are the ones
        // returned, not open and close, and the seconds are dropped.
        if (day.week == weekday) {
            begin = day.uptrend;
            end = day.uptrend2;
            break;
        }
    }
    beginHour = begin.hour;
    beginMinute = begin.minute;
    endHour = end.hour;
    endMinute = end.minute;
}

// Rules run from weakest to strongest, each overwriting `found`: the code lists of the file, then
// the oil prefixes, then the index prefixes. kGroupCount means that no rule matched.
int TradingTimeTable::GroupOf(const CString& code, const SeasonTable& table) const
{
    int found = kGroupCount;
    for (int group = 0; group < kCodeGroupCount; ++group) {
        // Looks for the code inside the group's list text, so part of a listed code matches as
        // well. When several lists match, the last group wins.
        if (table.codes[group].Str().find(code.Str()) != std::wstring::npos) {
            found = group;
        }
    }
    // A code containing "CLWTI" would also match the "CL" prefix; this test leaves it with the
    // group its list gave.
    if (code.Find(L"CLWTI") < 0) {
        if (StartsWith(code, L"CL") || StartsWith(code, L"USOil")) {
            found = kUsOil;
        } else if (StartsWith(code, L"B") || StartsWith(code, L"UKOil")) {
            found = kUkOil;
        }
    }
    static constexpr struct
    {
        const wchar_t* prefix;
        Group group;
    } kIndexPrefixes[] = {
        {L"CHINA300", kCif}, {L"HK50", kHsi}, {L"JPN225", kSsi}, {L"SP500", kEs}, {L"DJ30", kYm}, {L"Tech100", kNq},
    };
    for (const auto& index : kIndexPrefixes) {
        if (StartsWith(code, index.prefix)) {
            found = index.group;
        }
    }
    return found;
}

const TradingTimeTable::SeasonTable& TradingTimeTable::TableOf(Season season) const
{
    return season == Season::Summer ? m_summer : m_winter;
}

} // namespace pxr9::foundation

namespace {

// Local midnight of the n-th Sunday (1-based) of a month, testing the days 1 to 28.
std::time_t NthSundayMidnight(int year, int month, int n)
{
    for (int day = 1; day <= 28; ++day) {
        std::tm date{};
        date.tm_year = year - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day;
        // -1 lets mktime decide whether daylight saving applies on that day.
        date.tm_isdst = -1;
        const std::time_t midnight = std::mktime(&date);
        // mktime has filled in tm_wday by now; before the call it is 0, which would pass for
        // Sunday. The count drops on Sundays only, thanks to the short circuit. Days 1 to 28 hold
        // exactly four Sundays, so n from 1 to 4 is always reached and a larger n ends in 0.
        if (date.tm_wday == 0 && --n == 0) {
            return midnight;
        }
    }
    return 0;
}

} // namespace

void GetUsSummerTimeRange(std::time_t t, LONG& start, LONG& end)
{
    std::tm local{};
    localtime_r(&t, &local);
    const int year = local.tm_year + 1900;
    // Second Sunday of March to first Sunday of November, in the local calendar year of `t`: for
    // 2024 that is 10 March to 3 November.
    start = static_cast<LONG>(NthSundayMidnight(year, 3, 2));
    end = static_cast<LONG>(NthSundayMidnight(year, 11, 1));
}
