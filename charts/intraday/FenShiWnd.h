#pragma once
// CFenShiWnd: the intraday chart of the chart page, one point a minute over one to six trading
// days. Pane 0 shows the minute prices, their running average and the main-chart indicators,
// panes 1 to 4 one indicator each. The chart reads its days from the minute store (CUptrendData)
// and the quote store, computes its indicators over the minutes, and paints on the page's virtual
// screen: the static picture on layer 0, overlays (legends, cross-hair, data box) on layer 2, so
// a mouse move repaints only the overlay rectangles it changed.
//
// The page creates it, gives it a code (SetCode) and activates it (SetActive) when it shows the
// chart; store notifications reach it through UpdateData. UI thread only.

#include "charts/intraday/ChartPageLink.h"
#include "charts/intraday/DrawnLineRecords.h"
#include "charts/intraday/FenShiGeometry.h"
#include "charts/intraday/IndicatorPaneChart.h"
#include "charts/intraday/IntradayPalette.h"
#include "charts/drawing/PaneDrawTools.h"
#include "charts/widgets/IndicatorBarChart.h"
#include "formula/IndicatorObject.h"
#include "foundation/UserSettingsOwner.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/MarketItem.h"
#include "marketdata/UptrendItem.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/VirtualSplitterWnd.h"
#include "ui/VirtualWnd.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CZhiBiaoSwitchWnd;

class CFenShiWnd final : public CVirtualWnd,
                         public CVirtualSplitterWndEventHandler,
                         public pxr9::intraday::IIndicatorPaneChart,
                         public pxr9::widgets::IIndicatorBarChart,
                         public pxr9::gui::IPaintedTexts
{
public:
    static constexpr int kMaxDays = 6;
    static constexpr UINT kRefreshTimer = 0;
    static constexpr UINT kRefreshPeriodMs = 60000;

    CFenShiWnd();
    ~CFenShiWnd() override;
    CFenShiWnd(const CFenShiWnd&) = delete;
    CFenShiWnd& operator=(const CFenShiWnd&) = delete;

    // The page around the chart and its indicator bar (null: none).
    void SetPage(pxr9::intraday::IChartPageLink* page) { m_pPage = page; }
    void SetIndicatorBar(CZhiBiaoSwitchWnd* bar) { m_pIndicatorBar = bar; }
    // The colours to paint with (the theme's until a test sets its own).
    void SetPalette(const pxr9::intraday::IntradayPalette& palette);
    // IPaintedTexts: the texts of the legend over the price pane, each in the room it is given.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

    // The page's operations.
    void SetActive(int active);
    [[nodiscard]] int IsActive() const { return m_bActive; }
    void SetCode(int codeId, int keepLines);
    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    // The store changed for the code (-1: any code): re-read and repaint.
    void UpdateData(int codeId, int unused);
    void SetDayCount(int count);
    // Shows `count` days ending at `date` (0: the latest trading day).
    void ShowDays(std::int32_t date, int count);
    [[nodiscard]] int GetDayCount() const { return m_nDayCount; }
    [[nodiscard]] std::int32_t GetChosenDate() const { return m_nChosenDate; }
    [[nodiscard]] int GetDaysLoaded() const { return m_nDaysLoaded; }
    [[nodiscard]] int GetPaneCount() const override { return m_geometry.ShownCount(); }
    [[nodiscard]] int GetChartNumber() const override { return m_pPage != nullptr ? m_pPage->ChartPageNumber() : 1; }
    [[nodiscard]] int GetChartKind() const override { return pxr9::widgets::kIntradayChartKind; }
    void SetPaneCount(int count);
    void ShowPane(int pane, int show);
    void SetIndicator(const CString& name) override;
    void RemoveMainIndicator(const CString& name) override;
    void SetIndicatorOverlay(int overlay);
    [[nodiscard]] int GetIndicatorOverlay() const { return m_bIndicatorOverlay; }
    [[nodiscard]] CString GetActivePaneIndicator() const override;
    [[nodiscard]] CString GetSelectedIndicatorName() const;
    [[nodiscard]] std::vector<CString> GetMainIndicatorNames() const override;
    void DeleteSelectedIndicator();
    void RecalcSelectedIndicator();
    void RefreshLineColours();
    void ResetAxisWidth();
    void ApplyTheme();
    void OnIndicatorsChanged();
    void LoadPaneIndicatorsFromHabit();
    void ToggleCrossHair();
    [[nodiscard]] bool IsCrossHairShown() const { return m_bCrossHair; }
    void SetShowBidLine(int show) { m_bShowBidLine = show; }
    void SetShowAskLine(int show) { m_bShowAskLine = show; }
    [[nodiscard]] int GetShowBidLine() const { return m_bShowBidLine; }
    [[nodiscard]] int GetShowAskLine() const { return m_bShowAskLine; }
    // Repaints every layer.
    void Redraw();

    // The page's five intraday pane tools, which draw the lines of the panes (null: none). The
    // chart hands them its mouse, cursor, paint and Delete key, and loads their files in SetCode.
    void SetDrawLineTools(const pxr9::drawing::PaneDrawTools::Tools* tools);
    [[nodiscard]] const pxr9::drawing::PaneDrawTools& DrawTools() const { return m_drawTools; }

    // The view state (FenShiStateBlock.h): panes, cross-hair, overlay and indicators. The page's
    // layout keeps a block with the pane tools' lines; every change also keeps the process-wide
    // last state, without lines, which a new intraday chart starts from.
    [[nodiscard]] std::vector<std::uint8_t> SaveStateBlock(pxr9::intraday::StateLines lines) const;
    // A block from the page's layout: restores it, adds its lines to the pane tools that have no
    // file of their code (CDrawLineCtrl::AddRestoredLines) and makes it the last state.
    void LoadState(std::span<const std::uint8_t> block);
    // Forgets the last state (a new chart starts from the defaults).
    static void ClearLastState();

    // What tests and the page read.
    [[nodiscard]] const pxr9::intraday::FenShiGeometry& Geometry() const { return m_geometry; }
    [[nodiscard]] const pxr9::intraday::IntradayPalette& Palette() const { return m_palette; }
    [[nodiscard]] CVirtualScreen* GetScreen() const { return m_pScreen; }
    [[nodiscard]] const std::vector<UptrendItem*>& Minutes() const { return m_minutes; }
    [[nodiscard]] float GetPreviousClose() const { return m_fPreviousClose; }
    [[nodiscard]] IndicatorObject* PaneIndicator(int pane) const;
    [[nodiscard]] int GetSelectedPane() const { return m_nSelectedPane; }
    [[nodiscard]] int GetActivePane() const { return m_nActivePane; }
    [[nodiscard]] const pxr9::intraday::LegendEntries& LegendEntriesOf(int pane) const
    {
        return m_legends[static_cast<std::size_t>(pane)];
    }
    [[nodiscard]] const std::vector<std::pair<CString, COLORREF>>& InfoTexts() const { return m_infoTexts; }
    // The value under the mouse as the cross-hair's label writes it; the mouse lies in a plot.
    [[nodiscard]] CString CrossHairValueText() const;

    // CVirtualWnd
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    // Layers 0 and 2 always; the drawn lines on layer 1 and the drawing feedback on layer -1.
    BOOL DrawsOnLayer(int layerId) const override;
    BOOL OnSetCursor(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseWheel(int delta) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnKeyDown(UINT virtualKey) override;
    void OnTimer(UINT timerId) override;
    // CVirtualSplitterWndEventHandler
    void OnSplitterMoved(int splitterId) override;

    // IIndicatorPaneChart
    [[nodiscard]] bool HasCode() const override { return m_bHasCode; }
    [[nodiscard]] bool IsPaneShown(int pane) const override;
    [[nodiscard]] int FirstDataIndex() const override { return 0; }
    [[nodiscard]] int EndDataIndex() const override { return static_cast<int>(m_minutes.size()); }
    [[nodiscard]] int LegendValueIndex() const override;
    [[nodiscard]] double IndexToX(int index) const override { return m_geometry.IndexToX(index); }
    [[nodiscard]] double PixelsPerIndex() const override { return m_geometry.pixelsPerMinute; }
    [[nodiscard]] double ValueToY(double value, int pane) const override { return m_geometry.ValueToY(value, pane); }
    [[nodiscard]] int GetPlotLeft() const override { return m_geometry.GetPlotLeft(); }
    [[nodiscard]] int GetPlotRight() const override { return m_geometry.GetPlotRight(); }
    [[nodiscard]] int GetPaneBodyTop(int pane) const override { return m_geometry.GetPaneBodyTop(pane); }
    [[nodiscard]] double PaneMinimum(int pane) const override;
    [[nodiscard]] double PaneMaximum(int pane) const override;
    [[nodiscard]] int GridDivisions(int pane) const override;
    [[nodiscard]] int GetValueAxisLeft() const override;
    [[nodiscard]] int GetValueAxisWidth() const override { return m_geometry.axisWidth; }
    [[nodiscard]] int GetPriceDigits() const override { return m_nDigits; }

private:
    // Data (FenShiWndData.cpp).
    bool RequestData(bool newRequest, bool sameDay);
    void BuildSessionList();
    void UpdateMinuteWidth();
    void BuildMinuteList();
    void ComputePaneRange(int pane);
    void ComputeIndicator(IndicatorObject& object);
    void ComputePaneIndicator(int pane);
    void ComputePaneIndicatorsOnFirstData();
    void RebuildLegend(int pane, bool keepFlags);
    void RebuildLegends(bool keepFlags);
    void RefreshAfterDayChange();
    [[nodiscard]] bool HasDays() const { return m_nDaysLoaded > 0; }
    [[nodiscard]] bool IsLatestDayShown() const;
    [[nodiscard]] float LastPrice() const;
    [[nodiscard]] bool ShowsLastPrice() const;
    // The quote's ask (true) or bid price while the latest day is shown, its switch is on and the
    // quote has that price.
    [[nodiscard]] std::optional<float> ShownQuotePrice(bool ask) const;

    // State (FenShiWndState.cpp).
    void SaveState() const;
    void RestoreState(std::span<const std::uint8_t> block);
    // The view of the intraday chart changed last, else the defaults.
    void RestoreLastState();

    // Layout and selection (FenShiWnd.cpp, FenShiWndInput.cpp).
    void RecalcLayout();
    void UpdateSplitterLimits();
    void SelectAt(CPoint point);
    // No indicator selected.
    void ClearSelection();
    [[nodiscard]] bool HitTestIndicator(const IndicatorObject& object, int pane, CPoint point) const;
    [[nodiscard]] IndicatorObject* HitTestMainLegend(CPoint point);
    void MoveCrossHairBy(int step);
    void StepDays(bool back);
    [[nodiscard]] int CrossHairIndex() const;
    [[nodiscard]] bool MouseInPlot() const;
    void CollectOverlayRects(std::vector<CRect>& rects);
    void SaveSubChartChoice(int pane, const CString& name) const;

    // Painting (FenShiWndPaint.cpp).
    void DrawBackground(CDC& dc) const;
    void DrawTimeAxis(CDC& dc) const;
    void DrawPriceGrid(CDC& dc) const;
    void DrawLastPriceLine(CDC& dc) const;
    // Where the last price's box stands on the right axis (the small font selected into `dc`).
    [[nodiscard]] CRect LastPriceBox(CDC& dc) const;
    // The ask and bid prices in boxes beside their lines (the small font selected into `dc`).
    void DrawBidAskLabels(CDC& dc) const;
    void DrawPriceLines(CDC& dc) const;
    void DrawVolumeColumns(CDC& dc, const IndicatorObject& object, int pane) const;
    void DrawSelectionMarks(CDC& dc) const;
    // The legend's day caption (shown while the chart has days): the days shown, or the one day's
    // date, and a note when the previous close is missing.
    [[nodiscard]] CString MainLegendDaysText() const;
    // One text of the legend over the price pane; an indicator's title names its indicator.
    struct MainLegendRun
    {
        pxr9::gui::PaintedCaption caption;
        COLORREF colour = 0;
        IndicatorObject* title = nullptr;
    };
    // The legend's texts from its left, up to the first that would pass the plot's edge: none is
    // drawn cut.
    [[nodiscard]] std::vector<MainLegendRun> MainLegendRuns() const;
    void DrawMainLegend(CDC& dc);
    void DrawCrossHairLabels(CDC& dc) const;
    void DrawCrossHairLines(CDC& dc) const;
    void DrawDataBox(CDC& dc) const;
    [[nodiscard]] CRect MainLegendRect() const;
    [[nodiscard]] std::vector<CRect> CrossHairLabelRects(CDC& dc) const;
    [[nodiscard]] CRect DataBoxRect(CDC& dc) const;
    void UpdateDataBoxSide();
    void UpdateInfoText();
    [[nodiscard]] COLORREF GetPriceColour(double value, double reference) const;
    [[nodiscard]] CString MinuteTimeText(int index, bool withDate) const;

    CVirtualScreen* m_pScreen = nullptr;
    pxr9::intraday::IChartPageLink* m_pPage = nullptr;
    // The user whose stored indicator choices the chart shows.
    pxr9::foundation::UserSettingsOwner m_settingsOwner;
    CZhiBiaoSwitchWnd* m_pIndicatorBar = nullptr;
    pxr9::intraday::IntradayPalette m_palette;
    CFont m_legendFont; // the palette's small font, made again with the palette
    // Takes the palette and makes its fonts.
    void UsePalette(const pxr9::intraday::IntradayPalette& palette);
    bool m_bOwnPalette = false; // a test's palette stays through theme changes
    pxr9::intraday::FenShiGeometry m_geometry;
    std::array<CVirtualSplitterWnd, pxr9::intraday::kFenShiPaneCount - 1> m_splitters;
    std::array<pxr9::intraday::LegendEntries, pxr9::intraday::kFenShiPaneCount> m_legends;

    int m_bActive = 0;
    bool m_bHasCode = false;
    int m_nCodeId = 0;
    int m_nDigits = 3;
    std::int32_t m_nChosenDate = 0; // 0 the latest trading day
    int m_nDayCount = 1;
    std::unique_ptr<ChartMinuteDays> m_days;
    int m_nDaysLoaded = -1;
    float m_fPreviousClose = 0;
    float m_fHighest = 0;
    float m_fLowest = 0;
    float m_fHighestVolume = 0;
    MarketItem m_quote;
    bool m_bQuoteValid = false;
    DataRequestInfo m_request;
    bool m_bFirstData = false;
    std::vector<pxr9::intraday::FenShiSession> m_sessions;
    // The minutes of the loaded days, oldest first, in the day buffers (their averages rewritten).
    std::vector<UptrendItem*> m_minutes;

    std::array<std::unique_ptr<IndicatorObject>, pxr9::intraday::kFenShiPaneCount - 1> m_paneIndicators;
    int m_bIndicatorOverlay = 0;
    std::vector<std::unique_ptr<IndicatorObject>> m_mainIndicators;

    bool m_bCrossHair = false;
    CPoint m_mouse{-1, -1};
    double m_mouseX = -1.0; // the mouse x unrounded: the minute the keys put the cross-hair on
    bool m_bMouseInside = false;
    std::vector<std::pair<CString, COLORREF>> m_infoTexts;
    int m_nSelectedPane = -1;
    IndicatorObject* m_pSelected = nullptr;
    int m_nActivePane = -1;
    bool m_bDataBoxLeft = true;
    int m_bShowBidLine = 1;
    int m_bShowAskLine = 1;
    pxr9::drawing::PaneDrawTools m_drawTools{[this](int pane) { return IsPaneShown(pane); }};
};
