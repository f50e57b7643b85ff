#pragma once
// CUserUsageHabit: the current user's display habits that the main windows need at once (theme,
// chart mode, rise/fall colours, grid lines, pane counts, notice flags), cached in one process-wide
// object over the user's setting.ini (see UserSetting.h for the file and its failure rules).
//
// Changes of theme, chart mode and colour convention are announced to the registered windows with
// WM_DATA_NOTIFY kind DN_USER_HABIT (lParam 0), posted after the value is stored.
//
// Switching accounts changes the file the next access uses; cached values stay until reloaded
// (LoadHabits). UI thread only.

#include "foundation/DataBase.h"

#include "platform/core/CString.h"

#include <array>
#include <optional>

// WM_DATA_NOTIFY kind: the theme, the chart mode or the colour convention changed.
inline constexpr WPARAM DN_USER_HABIT = 181;

class CUserUsageHabit final : public CDataBase
{
public:
    // Chart kinds of the pane-count and indicator keys.
    static constexpr int kKLineChart = 0;
    static constexpr int kFenShiChart = 1;
    static constexpr int kTickChart = 2;
    // The floating positions panel's size before the user sizes it.
    static constexpr int kDefaultFloatWidth = 1130;
    static constexpr int kDefaultFloatHeight = 320;

    // Columns shown in the mini quote grid.
    struct MiniGridTitle
    {
        bool highPrice = false;
        bool lowPrice = false;
        bool time = false;
        bool saleRate = false;
        bool buyRate = false;
        bool change = false;
    };

    // The object, created on first use; it lives until the process ends.
    static CUserUsageHabit* GetInstance();

    // Reads the risk-notice flag, the three default modes, the chart grid-line switch and the
    // floating positions panel's size.
    void LoadHabits();
    // An account switch made another user current: that user's own theme, chart mode and rise/fall
    // colours become the habit's when its file holds a chart mode (else the habit's values are kept
    // and written for the new user), then the risk-notice flag and the grid-line switch are read.
    // The previous user's file is never written.
    void AdoptSwitchedUserModes();

    // Theme (0 dark, 1 light), chart mode (0, 1, 2) and colour convention (0 rise green, 1 rise red)
    // from the file; all 0 when the user folder does not exist.
    void ReadDefaultModes(int& theme, int& chartMode, int& colorMode) const;
    // True when the user folder exists and the stored chart mode value is 0, 1 or 2. A stored 4
    // (chart mode 2) counts as absent, like a missing key.
    [[nodiscard]] bool HasChartMode() const;

    // Store the value, write it with [DefaultMode] LastTime, then notify. False when the write
    // failed (the value is stored and the windows notified regardless).
    bool SetTheme(int theme);
    bool SetChartMode(int chartMode);
    bool SetUpDownColorMode(int colorMode);
    [[nodiscard]] int GetTheme() const { return m_nTheme; }
    [[nodiscard]] int GetChartMode() const { return m_nChartMode; }
    [[nodiscard]] int GetUpDownColorMode() const { return m_nUpDownColorMode; }
    // The one reading of the colour convention every window paints rises and falls (prices, buy
    // and sell tiles, profits, candles) by: any mode but 0 means red rises, as the file stores it.
    [[nodiscard]] bool IsRedRising() const { return m_nUpDownColorMode != 0; }
    [[nodiscard]] int GetGridLine() const { return m_bGridLine; }
    // The charts' grid-line switch, kept and written to [ChartParas] GridLine; false when the write
    // failed (the switch is kept regardless).
    bool SetGridLine(int gridLine);

    // False only when the user folder exists, the disclaimer choice was stored and the default
    // modes were written once.
    [[nodiscard]] bool IsFirstRun() const;
    // True on a first run (IsFirstRun: no user folder, no disclaimer choice stored, or the default
    // modes never saved): the first-run settings dialog is due.
    [[nodiscard]] bool IsDefaultSettingDue() const;
    // Offers the disclaimer when this account never checked it on this computer, then stamps the
    // check time. False when the stamp could not be written.
    bool CheckDisclaimerFirstShow();
    [[nodiscard]] bool GetShowDisclaimer() const { return m_bShowDisclaimer != 0; }
    [[nodiscard]] bool GetDisclaimerNotShowAgain() const;
    bool SetDisclaimerNotShowAgain(bool notShowAgain);

    // The risk notice's "do not show again" choice: read into / written from the object.
    void LoadRiskNoticeFlag();
    bool SaveRiskNoticeFlag() const;
    [[nodiscard]] bool GetRiskNoticeNotShowAgain() const { return m_bRiskNoticeNotShowAgain != 0; }
    void SetRiskNoticeNotShowAgain(bool notShowAgain) { m_bRiskNoticeNotShowAgain = notShowAgain ? 1 : 0; }

    // False, leaving `title` untouched, when the user folder does not exist.
    bool ReadMiniGridTitle(MiniGridTitle& title) const;
    // Writes only when the user folder exists; false otherwise or when the write failed.
    bool WriteMiniGridTitle(const MiniGridTitle& title) const;

    // which 0: the quote board, 1: the tick list of the main page; other values do nothing (false).
    bool SetMainGridShow(int which, bool show) const;

    // The positions panel's state, kept here for the panel and the main view (which write the keys).
    void SetLeftFrameWidth(int width) { m_nLeftFrameWidth = width; }
    [[nodiscard]] int GetLeftFrameWidth() const { return m_nLeftFrameWidth; }
    void SetPaneClosed(bool closed) { m_bPaneClosed = closed ? 1 : 0; }
    [[nodiscard]] bool IsPaneClosed() const { return m_bPaneClosed != 0; }
    void SetPaneFloating(bool floating) { m_bPaneFloating = floating ? 1 : 0; }
    [[nodiscard]] bool IsPaneFloating() const { return m_bPaneFloating != 0; }
    // Stores and writes each of the floating panel's sizes that changed.
    bool SetFloatSize(int width, int height);
    [[nodiscard]] int GetFloatWidth() const { return m_nFloatWidth; }
    [[nodiscard]] int GetFloatHeight() const { return m_nFloatHeight; }

    // Panes (1 to 5) of chart layout 1 to 4. The getters read and cache the stored count, replacing
    // a value outside 1 to 5 by the kind's default (2 K-line, 1 intraday, 2 tick), and return the
    // default for a layout outside 1 to 4. The setters store and write a count that differs from the
    // cached one; nothing happens for a layout or count out of range. The cache belongs to one
    // account's settings: after an account switch nothing cached for the previous account keeps a
    // count from being written to the new account's file.
    int GetKLineViewCount(int layout);
    int GetFenShiViewCount(int layout);
    int GetTickViewCount(int layout);
    bool SetKLineViewCount(int layout, int count);
    bool SetFenShiViewCount(int layout, int count);
    bool SetTickViewCount(int layout, int count);
    // True when the kind's ViewCount<layout> holds a value above 0.
    [[nodiscard]] bool HasViewCount(int chartKind, int layout) const;

    // The main-chart indicator saved for K-line layout 1 to 4.
    [[nodiscard]] bool HasMainChartIndicator(int layout) const;
    [[nodiscard]] CString GetMainChartIndicator(int layout) const;
    // Writes the main-chart indicators of K-line layout 1 to 4 (names joined by ":::").
    bool SetMainChartIndicator(int layout, const CString& names) const;
    // The sub-chart indicator saved for a chart kind, layout 1 to 4 and pane 1 to 4.
    [[nodiscard]] bool HasSavedSubChartIndicator(int chartKind, int layout, int pane) const;
    [[nodiscard]] CString GetSubChartIndicator(int chartKind, int layout, int pane) const;
    bool SetSubChartIndicator(int chartKind, int layout, int pane, const CString& name) const;

    // Settings of chart 1 to 4 of a page (sections "Chart1" to "Chart4"). The getters return the
    // default for another chart number; the setters do nothing (false).
    [[nodiscard]] int GetChartInt(int chart, const CString& key, int def) const;
    [[nodiscard]] bool GetChartBool(int chart, const CString& key, bool def) const;
    bool SetChartInt(int chart, const CString& key, int value) const;
    bool SetChartBool(int chart, const CString& key, bool value) const;

private:
    // The cached pane counts of one chart kind, by layout (empty until read or written).
    struct ViewCounts
    {
        int defaultCount;
        std::array<std::optional<int>, 4> counts;
    };

    CUserUsageHabit() = default;
    ~CUserUsageHabit() = default;

    int GetViewCount(int chartKind, int layout);
    bool SetViewCount(int chartKind, int layout, int count);
    // The cached count of the kind and layout, emptied first when the cache was filled from another
    // account's settings.
    std::optional<int>& CachedViewCount(int chartKind, int layout);
    bool WriteDefaultMode(const wchar_t* key, int value);

    int m_bGridLine = 1;
    int m_nTheme = 0;
    int m_nChartMode = 0;
    int m_nUpDownColorMode = 0;
    int m_bShowDisclaimer = 1;
    int m_bRiskNoticeNotShowAgain = 0;
    int m_nLeftFrameWidth = 330;
    int m_bPaneClosed = 0;
    int m_bPaneFloating = 0;
    int m_nFloatWidth = kDefaultFloatWidth;
    int m_nFloatHeight = kDefaultFloatHeight;
    // K-line, intraday and tick, by chart kind, and the settings folder they were cached from.
    std::array<ViewCounts, 3> m_viewCounts = {{{2, {}}, {1, {}}, {2, {}}}};
    CString m_viewCountsFolder;
};
