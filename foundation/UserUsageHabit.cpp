/*
 * Holds the current user's display choices in one shared object and mirrors them in that user's
 * settings file. LoadHabits fills the members; the setters change a member and write its key, and
 * those for theme, chart mode and colours also stamp the time and notify the windows. Indicators
 * and per-chart values have no member and go straight to the file. After a change of user,
 * AdoptSwitchedUserModes must run while the members still hold the previous user's modes.
 */
#include "foundation/UserUsageHabit.h"

#include "foundation/UserSetting.h"

#include "platform/core/Clock.h"

#include <cstdint>

namespace {

constexpr const wchar_t* kDefaultMode = L"DefaultMode";
constexpr const wchar_t* kDisclaimer = L"MZSM";
constexpr const wchar_t* kRiskNotice = L"FXSM";
constexpr const wchar_t* kMiniGridTitle = L"MiniGridTitle";
constexpr const wchar_t* kMainGrid = L"MainGrid";
constexpr const wchar_t* kIndentInfo = L"IndentInfo";
constexpr const wchar_t* kKLineSection = L"klineChart";

// The placeholder a reader passes for an indicator name that was never saved.
constexpr const wchar_t* kNoIndicator = L"Vormel";

// Read with this default, NotShowAgain tells a missing key from a stored choice.
constexpr int kMissingChoice = 99;
// Read with this default, ChartMode tells a missing key from a stored mode.
constexpr int kMissingChartMode = 100;

// Layouts, panes and charts count from 1. CachedViewCount uses layout - 1 as an index without a
// check, so raising kMaxLayout also needs enough places in the counts array.
constexpr int kMinLayout = 1;
constexpr int kMaxLayout = 4;
constexpr int kMinPane = 1;
constexpr int kMaxPane = 4;
constexpr int kMinViewCount = 1;
constexpr int kMaxViewCount = 5;
constexpr int kMinChart = 1;
constexpr int kMaxChart = 4;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

int AsFlag(bool value)
{
    return value ? 1 : 0;
}

// Chart modes 0, 1 and 2 are stored as 1, 2 and 4.
int StoredChartMode(int chartMode)
{
    switch (chartMode) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

// Undoes StoredChartMode: stored 1, 2 and 4 give 0, 1 and 2. Numbers outside the scheme, such as 0
// or 3, give 0.
int ChartModeOfStored(int stored)
{
    switch (stored) {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

CString Numbered(const wchar_t* format, int first)
{
    CString name;
    name.Format(format, first);
    return name;
}

CString SubChartKey(int layout, int pane)
{
    CString key;
    key.Format(L"FuTuZhiBiao%d_%d", layout, pane);
    return key;
}

bool IsSubChartSlot(int chartKind, int layout, int pane)
{
    return !GetChartSectionName(chartKind).IsEmpty() && InRange(layout, kMinLayout, kMaxLayout) &&
           InRange(pane, kMinPane, kMaxPane);
}

CString ChartSection(int chart)
{
    return Numbered(L"Chart%d", chart);
}

} // namespace

CUserUsageHabit* CUserUsageHabit::GetInstance()
{
    static CUserUsageHabit instance;
    return &instance;
}

void CUserUsageHabit::LoadHabits()
{
    LoadRiskNoticeFlag();
    ReadDefaultModes(m_nTheme, m_nChartMode, m_nUpDownColorMode);
    m_bGridLine = ReadUserSettingInt(L"ChartParas", L"GridLine", 1);
    m_nFloatWidth = ReadUserSettingInt(kIndentInfo, L"FloatWidth", kDefaultFloatWidth);
    m_nFloatHeight = ReadUserSettingInt(kIndentInfo, L"FloatHeight", kDefaultFloatHeight);
}

void CUserUsageHabit::AdoptSwitchedUserModes()
{
    // The locals start with the previous user's modes. If the new user has none of their own,
    // these are what the setters write into the new user's file, and LoadHabits then reads
    // everything back from there.
    int theme = m_nTheme;
    int chartMode = m_nChartMode;
    int colorMode = m_nUpDownColorMode;
    // Any chart mode the user's file holds marks modes of its own, four charts (stored 4) too:
    // otherwise a four-chart user would take the previous account's theme and colours.
    const int stored = ReadUserSettingInt(kDefaultMode, L"ChartMode", kMissingChartMode);
    // HasChartMode passes stored 0 to 2 and the second test adds 4. A missing key reads as 100,
    // fails both and keeps the previous modes.
    if (HasChartMode() || (pxr9::foundation::CurrentUserDirExists() && stored == StoredChartMode(2)))
        ReadDefaultModes(theme, chartMode, colorMode);
    SetChartMode(chartMode);
    SetTheme(theme);
    SetUpDownColorMode(colorMode);
    LoadHabits();
}

void CUserUsageHabit::ReadDefaultModes(int& theme, int& chartMode, int& colorMode) const
{
    if (!pxr9::foundation::CurrentUserDirExists()) {
        theme = 0;
        chartMode = 0;
        colorMode = 0;
        return;
    }
    theme = AsFlag(ReadUserSettingInt(kDefaultMode, L"Theme", 0) != 0);
    chartMode = ChartModeOfStored(ReadUserSettingInt(kDefaultMode, L"ChartMode", 1));
    colorMode = AsFlag(ReadUserSettingInt(kDefaultMode, L"UpDownColorMode", 0) != 0);
}

// The range applies to the stored number, not the mode: 1 and 2 are modes 0 and 1, while mode 2 is
// stored as 4 and gives false here.
bool CUserUsageHabit::HasChartMode() const
{
    return pxr9::foundation::CurrentUserDirExists() &&
           InRange(ReadUserSettingInt(kDefaultMode, L"ChartMode", kMissingChartMode), 0, 2);
}

// The member keeps the number as passed, the file gets 0 or 1: theme 3 stays 3 here until
// LoadHabits reads it back as 1.
bool CUserUsageHabit::SetTheme(int theme)
{
    m_nTheme = theme;
    return WriteDefaultMode(L"Theme", AsFlag(theme != 0));
}

bool CUserUsageHabit::SetChartMode(int chartMode)
{
    m_nChartMode = chartMode;
    return WriteDefaultMode(L"ChartMode", StoredChartMode(chartMode));
}

// Does not go through WriteDefaultMode, so LastTime is not stamped and the windows are not
// notified.
bool CUserUsageHabit::SetGridLine(int gridLine)
{
    m_bGridLine = AsFlag(gridLine != 0);
    return WriteUserSettingInt(L"ChartParas", L"GridLine", m_bGridLine);
}

bool CUserUsageHabit::SetUpDownColorMode(int colorMode)
{
    m_nUpDownColorMode = colorMode;
    return WriteDefaultMode(L"UpDownColorMode", AsFlag(colorMode != 0));
}

// The stamp is written only after the value succeeded, and IsFirstRun takes a filled LastTime as
// the sign that a mode was saved.
bool CUserUsageHabit::WriteDefaultMode(const wchar_t* key, int value)
{
    CString now;
    now.Format(L"%lld", static_cast<long long>(pxr9::core::WallNow()));
    const bool written =
        WriteUserSettingInt(kDefaultMode, key, value) && WriteUserSettingString(kDefaultMode, L"LastTime", now);
    // Sent even when the write failed, because the setter has already changed its member.
    NotifyWnds(DN_USER_HABIT, 0);
    return written;
}

// Three things must be stored before a user stops counting as new: the folder, the disclaimer
// choice and a mode's time stamp. A stored NotShowAgain of 0 is a choice too; a missing key reads
// as 99.
bool CUserUsageHabit::IsFirstRun() const
{
    return !pxr9::foundation::CurrentUserDirExists() ||
           ReadUserSettingInt(kDisclaimer, L"NotShowAgain", kMissingChoice) == kMissingChoice ||
           ReadUserSettingString(kDefaultMode, L"LastTime", CString()).IsEmpty();
}

bool CUserUsageHabit::IsDefaultSettingDue() const
{
    // The whole first-run rule: a user who never stored the disclaimer choice (who disagreed) is
    // offered the settings again.
    return IsFirstRun();
}

// Creates the folder for a new user, for whom IsFirstRun still stays true until the choice and a
// mode are stored. The old stamp has to be read before the new one is written, or a first show
// would look like a later one.
bool CUserUsageHabit::CheckDisclaimerFirstShow()
{
    pxr9::foundation::EnsureCurrentUserDir();
    m_bShowDisclaimer = AsFlag(ReadUserSettingInt(kDisclaimer, L"LastTime", 0) == 0);
    // The stamp keeps the 32-bit form of the time, as the file has always held it.
    return WriteUserSettingInt(kDisclaimer, L"LastTime", static_cast<std::int32_t>(pxr9::core::WallNow()));
}

bool CUserUsageHabit::GetDisclaimerNotShowAgain() const
{
    return ReadUserSettingInt(kDisclaimer, L"NotShowAgain", 0) != 0;
}

bool CUserUsageHabit::SetDisclaimerNotShowAgain(bool notShowAgain)
{
    return WriteUserSettingInt(kDisclaimer, L"NotShowAgain", AsFlag(notShowAgain));
}

// The key here is NoShowAgain, under MZSM it is NotShowAgain; the spelling is part of the stored
// file, and changing it would lose saved choices.
void CUserUsageHabit::LoadRiskNoticeFlag()
{
    m_bRiskNoticeNotShowAgain = AsFlag(ReadUserSettingInt(kRiskNotice, L"NoShowAgain", 0) != 0);
}

bool CUserUsageHabit::SaveRiskNoticeFlag() const
{
    return WriteUserSettingInt(kRiskNotice, L"NoShowAgain", AsFlag(m_bRiskNoticeNotShowAgain != 0));
}

namespace {

// Pairs a key with the member it fills. Reading and writing both loop over the table, so a new
// column needs one row here and no change in either method.
struct MiniGridKey
{
    const wchar_t* key;
    bool CUserUsageHabit::MiniGridTitle::*column;
};

constexpr MiniGridKey kMiniGridKeys[] = {
    {L"HighPrice", &CUserUsageHabit::MiniGridTitle::highPrice},
    {L"LowPrice", &CUserUsageHabit::MiniGridTitle::lowPrice},
    {L"Time", &CUserUsageHabit::MiniGridTitle::time},
    {L"SaleRate", &CUserUsageHabit::MiniGridTitle::saleRate},
    {L"BuyRate", &CUserUsageHabit::MiniGridTitle::buyRate},
    {L"Zhangdie", &CUserUsageHabit::MiniGridTitle::change},
};

} // namespace

bool CUserUsageHabit::ReadMiniGridTitle(MiniGridTitle& title) const
{
    if (!pxr9::foundation::CurrentUserDirExists()) {
        return false;
    }
    for (const auto& entry : kMiniGridKeys) {
        title.*entry.column = ReadUserSettingInt(kMiniGridTitle, entry.key, 0) != 0;
    }
    return true;
}

// Refuses to write without a user folder, where the setting functions would create it.
bool CUserUsageHabit::WriteMiniGridTitle(const MiniGridTitle& title) const
{
    if (!pxr9::foundation::CurrentUserDirExists()) {
        return false;
    }
    bool written = true;
    for (const auto& entry : kMiniGridKeys) {
        // The call stands before && so that a failed key does not stop the remaining ones from
        // being written.
        written = WriteUserSettingInt(kMiniGridTitle, entry.key, AsFlag(title.*entry.column)) && written;
    }
    return written;
}

bool CUserUsageHabit::SetMainGridShow(int which, bool show) const
{
    switch (which) {
    case 0:
        return WriteUserSettingInt(kMainGrid, L"ReportViewShow", AsFlag(show));
    case 1:
        return WriteUserSettingInt(kMainGrid, L"FenbiViewShow", AsFlag(show));
    default:
        return false;
    }
}

// Writes only a side that changed: 300 by 200 set to 300 by 250 writes FloatHeight alone. An
// unchanged size writes nothing and returns true.
bool CUserUsageHabit::SetFloatSize(int width, int height)
{
    bool written = true;
    if (width != m_nFloatWidth) {
        m_nFloatWidth = width;
        written = WriteUserSettingInt(kIndentInfo, L"FloatWidth", width) && written;
    }
    if (height != m_nFloatHeight) {
        m_nFloatHeight = height;
        written = WriteUserSettingInt(kIndentInfo, L"FloatHeight", height) && written;
    }
    return written;
}

int CUserUsageHabit::GetKLineViewCount(int layout)
{
    return GetViewCount(kKLineChart, layout);
}

int CUserUsageHabit::GetFenShiViewCount(int layout)
{
    return GetViewCount(kFenShiChart, layout);
}

int CUserUsageHabit::GetTickViewCount(int layout)
{
    return GetViewCount(kTickChart, layout);
}

bool CUserUsageHabit::SetKLineViewCount(int layout, int count)
{
    return SetViewCount(kKLineChart, layout, count);
}

bool CUserUsageHabit::SetFenShiViewCount(int layout, int count)
{
    return SetViewCount(kFenShiChart, layout, count);
}

bool CUserUsageHabit::SetTickViewCount(int layout, int count)
{
    return SetViewCount(kTickChart, layout, count);
}

// Returns a reference into the cache, emptied first when the current folder is no longer the one
// it was filled for; otherwise a count equal to the previous user's would not be written for the
// new one. Kind and layout are used as indexes unchecked, so callers test the layout range first.
std::optional<int>& CUserUsageHabit::CachedViewCount(int chartKind, int layout)
{
    const CString folder = pxr9::foundation::CurrentUserDir();
    if (folder != m_viewCountsFolder) {
        for (ViewCounts& kind : m_viewCounts)
            kind.counts.fill(std::nullopt);
        m_viewCountsFolder = folder;
    }
    return m_viewCounts[chartKind].counts[layout - 1];
}

// Reads the file for each valid layout; the cached value matters only to SetViewCount. With layout
// 5 or a stored count of 9 the result is the kind's default.
int CUserUsageHabit::GetViewCount(int chartKind, int layout)
{
    const int defaultCount = m_viewCounts[chartKind].defaultCount;
    if (!InRange(layout, kMinLayout, kMaxLayout)) {
        return defaultCount;
    }
    int count = ReadUserSettingInt(GetChartSectionName(chartKind), Numbered(L"ViewCount%d", layout), defaultCount);
    if (!InRange(count, kMinViewCount, kMaxViewCount)) {
        count = defaultCount;
    }
    CachedViewCount(chartKind, layout) = count;
    return count;
}

bool CUserUsageHabit::SetViewCount(int chartKind, int layout, int count)
{
    if (!InRange(layout, kMinLayout, kMaxLayout) || !InRange(count, kMinViewCount, kMaxViewCount)) {
        return false;
    }
    std::optional<int>& cached = CachedViewCount(chartKind, layout);
    if (cached == count) {
        return true;
    }
    const bool written = WriteUserSettingInt(GetChartSectionName(chartKind), Numbered(L"ViewCount%d", layout), count);
    // Only a count the file holds is cached, so a failed write is tried again next time.
    cached = written ? std::optional<int>(count) : std::nullopt;
    return written;
}

// A missing key reads as -1 and gives false, a stored count of 3 gives true. An unknown kind is
// caught by its empty section name.
bool CUserUsageHabit::HasViewCount(int chartKind, int layout) const
{
    const CString section = GetChartSectionName(chartKind);
    return !section.IsEmpty() && InRange(layout, kMinLayout, kMaxLayout) &&
           ReadUserSettingInt(section, Numbered(L"ViewCount%d", layout), -1) > 0;
}

// The placeholder tells a missing key from a saved text; GetMainChartIndicator reads with an empty
// default and cannot tell a missing key from an empty text.
bool CUserUsageHabit::HasMainChartIndicator(int layout) const
{
    return InRange(layout, kMinLayout, kMaxLayout) &&
           ReadUserSettingString(kKLineSection, Numbered(L"ZhuTuZhiBiao%d", layout), kNoIndicator) != kNoIndicator;
}

CString CUserUsageHabit::GetMainChartIndicator(int layout) const
{
    if (!InRange(layout, kMinLayout, kMaxLayout)) {
        return CString();
    }
    return ReadUserSettingString(kKLineSection, Numbered(L"ZhuTuZhiBiao%d", layout), CString());
}

bool CUserUsageHabit::SetMainChartIndicator(int layout, const CString& names) const
{
    return InRange(layout, kMinLayout, kMaxLayout) &&
           WriteUserSettingString(kKLineSection, Numbered(L"ZhuTuZhiBiao%d", layout), names);
}

bool CUserUsageHabit::HasSavedSubChartIndicator(int chartKind, int layout, int pane) const
{
    return IsSubChartSlot(chartKind, layout, pane) &&
           ReadUserSettingString(GetChartSectionName(chartKind), SubChartKey(layout, pane), kNoIndicator) !=
               kNoIndicator;
}

CString CUserUsageHabit::GetSubChartIndicator(int chartKind, int layout, int pane) const
{
    if (!IsSubChartSlot(chartKind, layout, pane)) {
        return CString();
    }
    return ReadUserSettingString(GetChartSectionName(chartKind), SubChartKey(layout, pane), CString());
}

bool CUserUsageHabit::SetSubChartIndicator(int chartKind, int layout, int pane, const CString& name) const
{
    return IsSubChartSlot(chartKind, layout, pane) &&
           WriteUserSettingString(GetChartSectionName(chartKind), SubChartKey(layout, pane), name);
}

// Chart 2 reads from section Chart2; a number outside 1 to 4 gives the default without a look at
// the file.
int CUserUsageHabit::GetChartInt(int chart, const CString& key, int def) const
{
    return InRange(chart, kMinChart, kMaxChart) ? ReadUserSettingInt(ChartSection(chart), key, def) : def;
}

bool CUserUsageHabit::GetChartBool(int chart, const CString& key, bool def) const
{
    return GetChartInt(chart, key, AsFlag(def)) != 0;
}

bool CUserUsageHabit::SetChartInt(int chart, const CString& key, int value) const
{
    return InRange(chart, kMinChart, kMaxChart) && WriteUserSettingInt(ChartSection(chart), key, value);
}

bool CUserUsageHabit::SetChartBool(int chart, const CString& key, bool value) const
{
    return SetChartInt(chart, key, AsFlag(value));
}
