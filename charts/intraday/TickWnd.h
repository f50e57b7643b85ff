#pragma once
// CTickWnd: the tick chart of the chart page. A windowless child of the page's screen that plots
// one code's ticks by their place in the tick sequence (one slot per tick, however far apart in
// time), shown when the page's chart mode is 2. The view is a window of consecutive ticks the tick
// store copies into the chart's TickBuffer: anchored at the live end (the newest ticks and, right
// of them, a blank of empty slots) or at a given tick further back. Pane 0 shows the tick prices
// with the last-price, bid and ask lines; panes 1..4 one indicator each, computed over the ticks.
//
// Files: TickWnd.cpp (window, layout, panes, paging, zoom, right blank), TickWndData.cpp (the
// window of ticks, ranges, indicators), TickWndPaint.cpp (painting), TickWndInput.cpp (mouse and
// keys). UI thread only; the stores copy under their own locks.

#include "charts/drawing/PaneDrawTools.h"
#include "charts/intraday/TickChartGeometry.h"
#include "charts/intraday/ChartPageLink.h"
#include "charts/intraday/DrawnLineRecords.h"
#include "charts/intraday/TickPaneChart.h"
#include "charts/intraday/IndicatorPaneChart.h"
#include "charts/intraday/IntradayPalette.h"
#include "formula/IndicatorObject.h"
#include "foundation/UserSettingsOwner.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/MarketItem.h"
#include "marketdata/TickBuffer.h"
#include "platform/core/Geometry.h"
#include "ui/VirtualSplitterWnd.h"
#include "ui/VirtualWnd.h"

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CDC;
class CZhiBiaoSwitchWnd;

class CTickWnd final : public CVirtualWnd, public CVirtualSplitterWndEventHandler
{
public:
    using Geometry = pxr9::intraday::TickChartGeometry;
    static constexpr int kPaneCount = Geometry::kPaneCount;
    static constexpr int kDefaultRightBlank = 20;
    static constexpr int kMinZoomSlots = 31;
    static constexpr int kMaxZoomSlots = 8000;
    static constexpr int kInitialBufferTicks = 2048;
    static constexpr UINT kRefreshTimer = 0;
    static constexpr UINT kRefreshPeriodMs = 500;
    // The chart kind under which the user's pane indicators are kept ("tickChart").
    static constexpr int kChartKind = 2;
    // The page commands the chart posts.
    static constexpr UINT kCmdDeleteIndicator = 33415;
    static constexpr UINT kCmdIndicatorParameters = 33416;

    CTickWnd();
    ~CTickWnd() override;
    CTickWnd(const CTickWnd&) = delete;
    CTickWnd& operator=(const CTickWnd&) = delete;

    // --- Set by the page ---------------------------------------------------------------------------
    void SetPage(pxr9::intraday::IChartPageLink* page) { m_pPage = page; }
    void SetIndicatorBar(CZhiBiaoSwitchWnd* bar) { m_pIndicatorBar = bar; }
    // The page's layout number 1..4 (1 without a page).
    [[nodiscard]] int GetChartNumber() const { return m_pPage != nullptr ? m_pPage->ChartPageNumber() : 1; }

    // --- What the page calls -------------------------------------------------------------------------
    void SetActive(int active);
    [[nodiscard]] int IsActive() const { return m_bActive; }
    void SetCode(int codeId, int keepLines);
    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    // Reads the store again after a notification of `codeId` (-1: any); `newRequest` asks the feed.
    void UpdateData(int codeId, int newRequest);
    [[nodiscard]] int GetPaneCount() const { return m_geometry.ShownCount(); }
    void SetPaneCount(int count);
    void ShowPane(int pane, int show);
    void SetIndicator(const CString& name);
    [[nodiscard]] CString GetActivePaneIndicator() const;
    [[nodiscard]] CString GetSelectedIndicatorName() const;
    [[nodiscard]] int GetActivePane() const { return m_nActivePane; }
    [[nodiscard]] int GetSelectedPane() const { return m_nSelectedPane; }
    void DeleteSelectedIndicator();
    void RecalcSelectedIndicator();
    void RefreshLineColours();
    void ResetAxisWidth();
    void OnIndicatorsChanged();
    void SetRightBlank(int blank);
    [[nodiscard]] int GetRightBlank() const { return m_nRightBlank; }
    void PageBack();
    void PageForward();
    void ZoomIn();
    void ZoomOut();
    void LoadPaneIndicatorsFromHabit(int chartNumber);
    // Loads the palette of the current theme and settings and repaints with it (creation, a theme
    // change, the grid-line switch), and takes the configuration's value axis side and price tag
    // place.
    void ApplyTheme();
    // The colours the chart paints with now.
    [[nodiscard]] const pxr9::intraday::IntradayPalette& Palette() const { return m_palette; }
    void RecalcLayout();
    // The splitter children on their separators, with their drag limits.
    void PlaceSplitters();
    // The view state (charts/intraday/TickWndState.cpp): the block the page keeps in its layout,
    // with the pane tools' lines, and the process-wide last state, without lines, a new tick chart
    // starts from (rewritten after every change of zoom, cross-hair, panes, weights and indicators).
    [[nodiscard]] std::vector<std::uint8_t> SaveStateBlock(pxr9::intraday::StateLines lines) const;
    void SaveState() const;
    // A block from the page's layout: restores it, adds its lines to the pane tools that have no
    // file of their code (CDrawLineCtrl::AddRestoredLines) and makes it the last state.
    void LoadState(std::span<const std::uint8_t> block);
    static void ClearLastState();
    void ToggleCrossHair();
    [[nodiscard]] int IsCrossHairShown() const { return m_bCrossHair; }
    void SetShowBidLine(int show) { m_bShowBidLine = show; }
    void SetShowAskLine(int show) { m_bShowAskLine = show; }
    [[nodiscard]] int GetShowBidLine() const { return m_bShowBidLine; }
    [[nodiscard]] int GetShowAskLine() const { return m_bShowAskLine; }
    // Repaints the chart on layer 0 (and the overlays above it).
    void Redraw();

    // The page's five tick pane tools, which draw the lines of the panes (null: none). The chart
    // hands them its mouse, cursor, paint and Delete key, and loads their files in SetCode.
    void SetDrawLineTools(const pxr9::drawing::PaneDrawTools::Tools* tools);
    [[nodiscard]] const pxr9::drawing::PaneDrawTools& DrawTools() const { return m_drawTools; }
    [[nodiscard]] CVirtualScreen* GetScreen() const { return m_pScreen; }

    // Points {x of the tick, y of its price} for every tick from the one under x1 up to, not
    // including, the one under x2; nothing unless both lie in the window.
    void CollectPricePoints(int x1, int x2, int kind, std::vector<CPoint>& points) const;

    // --- Reading the chart ---------------------------------------------------------------------------
    [[nodiscard]] const Geometry& GetGeometry() const { return m_geometry; }
    // Ticks of the window (0 when nothing is loaded) and the window's tick at offset i.
    [[nodiscard]] int GetTickCount() const { return m_nCount > 0 ? m_nCount : 0; }
    [[nodiscard]] const TickItem& GetTick(int offset) const;
    [[nodiscard]] int GetFirstIndex() const { return m_geometry.firstIndex; }
    [[nodiscard]] int GetAnchor() const { return m_nAnchor; }
    [[nodiscard]] bool IsLive() const { return m_nAnchor == -1; }
    [[nodiscard]] int GetDigits() const { return m_nDigits; }
    [[nodiscard]] float GetHighest() const { return m_fHighest; }
    [[nodiscard]] float GetLowest() const { return m_fLowest; }
    [[nodiscard]] float GetPreviousClose() const { return m_fPreviousClose; }
    [[nodiscard]] const MarketItem& GetQuote() const { return m_quote; }
    [[nodiscard]] const IndicatorObject* GetPaneIndicator(int pane) const;
    [[nodiscard]] const std::vector<std::pair<CString, COLORREF>>& GetInfoTexts() const { return m_infoTexts; }
    [[nodiscard]] CPoint GetMousePoint() const { return {m_nMouseX, m_nMouseY}; }
    [[nodiscard]] int GetPaneDigits(int pane) const;
    [[nodiscard]] bool HasCode() const { return m_bCodeSet != 0; }
    // The window offset of the tick whose values the legends show: the one under the cross-hair,
    // else (or beyond the data) the last.
    [[nodiscard]] int GetLegendOffset() const;
    [[nodiscard]] const pxr9::intraday::LegendEntries& LegendEntriesOf(int pane) const
    {
        return m_legends[static_cast<std::size_t>(pane)];
    }

    // --- CVirtualWnd ---------------------------------------------------------------------------------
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
    void OnSplitterMoved(int splitterId) override;

    // The info texts of the data box for the tick under the cross-hair.
    void UpdateInfoText();

private:
    // The value axis side and the price tags' place from the configuration's switches.
    void ApplyAxisPlacement();

    // --- Data (TickWndData.cpp) ----------------------------------------------------------------------
    bool RequestData(bool reversed, bool newRequest);
    bool RequestFrom(int anchor, int skip, int direction);
    void ComputeExtremes();
    void ComputePaneRange(int pane);
    bool ComputeIndicator(int pane);
    void ComputePaneIndicatorsOnFirstData();
    void CancelRequest();
    [[nodiscard]] bool HasTicks() const { return m_bCodeSet && m_nCount > 0; }
    [[nodiscard]] int TickId(int offset) const { return GetTick(offset).nIndex; }
    [[nodiscard]] IndicatorObject& PaneIndicator(int pane) { return *m_indicators[static_cast<std::size_t>(pane - 1)]; }
    void RenameIndicator(int pane, const CString& name);
    void AfterRequest(bool changed);
    // Zooms by `factor` pixels per tick, anchored at the newest tick shown, and reads the ticks the
    // new width shows.
    void ScaleTicks(double factor);

    // --- Layout (TickWnd.cpp) -------------------------------------------------------------------------
    void UpdateSplitters();
    void RestoreDefaults();
    void RestoreState(std::span<const std::uint8_t> block);
    void RestoreLastState();
    [[nodiscard]] int FirstShownIndicatorPane() const;

    // --- Painting (TickWndPaint.cpp) ------------------------------------------------------------------
    void PaintChart(CDC& dc);
    void PaintTimeBand(CDC& dc);
    // A price tag of the live view: its box and text.
    struct PriceTag
    {
        CRect box;
        CString text;
    };
    // The last-price, ask and bid tags that show (TickPriceTags places them).
    [[nodiscard]] std::vector<PriceTag> LayOutPriceTags(CDC& dc) const;
    // The live view with a last price shows the price lines and their tags.
    [[nodiscard]] bool ShowsPriceLines() const;
    [[nodiscard]] int PriceY(float price) const;
    // Pane 0's value axis without the labels the tags cover.
    void PaintPriceAxis(CDC& dc, std::span<const PriceTag> tags);
    void PaintTickLine(CDC& dc);
    void PaintIndicatorPanes(CDC& dc);
    // The VOL or AMOUNT pane's columns, one a tick, from its volume (or volume x price) down to 0.
    void PaintVolumeColumns(CDC& dc, const IndicatorObject& indicator, int pane) const;
    // The volume or amount of the legend's tick after a VOL or AMOUNT pane's legend, from x on.
    void PaintVolumeLegend(CDC& dc, const IndicatorObject* indicator, int pane, int x) const;
    void PaintPriceLines(CDC& dc);
    // The last-price, ask and bid tags, drawn over the tick line.
    void PaintPriceTags(CDC& dc, std::span<const PriceTag> tags);
    void PaintOverlays(CDC& dc);
    void PaintCrossHair(CDC& dc);
    void PaintDataBox(CDC& dc);
    void PaintSelectionBox(CDC& dc);
    void PaintSelectionMarks(CDC& dc);
    [[nodiscard]] CRect GetDataBoxRect() const;
    // The data box keeps its side until the pointer comes near it, then moves to the other edge;
    // settled on the pointer's moves and at every paint of the box.
    void UpdateDataBoxSide();
    // Rebuilds the legend entries of the shown indicator panes (one pane, or all for -1).
    void RebuildLegends(int pane, bool keepFlags);
    // The pane's indicator takes its theme's line colours.
    void ColourIndicator(int pane);
    // The rectangles the layer-2 overlays cover at the current mouse position.
    void CollectOverlayRects(std::vector<CRect>& rects) const;
    void MeasureAxisTextWidth();

    // --- Input (TickWndInput.cpp) ---------------------------------------------------------------------
    void SelectAt(int x, int y);
    // No indicator selected.
    void ClearSelection();
    bool HitTestIndicator(const IndicatorObject& indicator, int pane, CPoint point) const;
    void DragTimeAxis(int x);
    void MoveCrossHair(bool left);
    void InvalidateOverlays(const std::vector<CRect>& rects);

    CVirtualScreen* m_pScreen = nullptr;
    pxr9::intraday::IChartPageLink* m_pPage = nullptr;
    // The user whose stored indicator choices the chart shows.
    pxr9::foundation::UserSettingsOwner m_settingsOwner;
    CZhiBiaoSwitchWnd* m_pIndicatorBar = nullptr;
    Geometry m_geometry;
    std::array<CVirtualSplitterWnd, kPaneCount> m_splitters; // [0] unused: pane 0 has no separator
    std::array<std::unique_ptr<IndicatorObject>, kPaneCount - 1> m_indicators;
    std::array<pxr9::intraday::LegendEntries, kPaneCount> m_legends; // pane 0 has none
    pxr9::intraday::TickPaneChart m_paneChart{*this};
    pxr9::intraday::IntradayPalette m_palette; // loaded at creation and by every ApplyTheme

    int m_nRightBlank = kDefaultRightBlank;
    int m_bShowBidLine = 1;
    int m_bShowAskLine = 1;
    int m_bFirstData = 0;
    int m_bActive = 0;
    int m_bCodeSet = 0;
    int m_nCodeId = 0;
    int m_nDigits = 3;

    // The view's anchor: -1 the live end; direction 1 forward (toward newer ticks), 0 backward.
    int m_nAnchor = -1;
    int m_nSkip = 0;
    int m_nDirection = 0;
    int m_nSavedAnchor = -1;
    int m_nSavedSkip = 0;

    TickBuffer m_buffer;
    int m_nCount = -1; // ticks of the window; -1 nothing loaded
    MarketItem m_quote;
    DataRequestInfo m_request;
    float m_fPreviousClose = 0;
    float m_fHighest = 0;
    float m_fLowest = 0;
    float m_fLargestVolume = 0;

    int m_bCrossHair = 0;
    int m_nMouseX = -1;
    int m_nMouseY = -1;
    double m_fMouseX = -1.0;
    double m_fMouseY = -1.0;
    int m_bMouseInside = 0;
    int m_nSelectedPane = -1;
    const IndicatorObject* m_pSelected = nullptr;
    int m_nActivePane = -1;
    bool m_bSelectionBox = false;
    CPoint m_boxStart;
    CPoint m_boxCurrent;
    std::vector<std::pair<CString, COLORREF>> m_infoTexts;
    bool m_bDataBoxLeft = true;
    int m_bResizePending = 0;
    int m_bLButtonDown = 0;
    // Time-band drag.
    bool m_bDragging = false;
    int m_nDragX = 0;
    bool m_bLastDragRight = false;
    int m_nDragFirstId = -1;
    pxr9::drawing::PaneDrawTools m_drawTools{[this](int pane) {
        return pane >= 0 && pane < kPaneCount && m_geometry.panes[static_cast<std::size_t>(pane)].shown;
    }};
};
