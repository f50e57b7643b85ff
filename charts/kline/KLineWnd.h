#pragma once
// CKLineWnd: the candlestick chart of a chart page. A windowless child of the page's
// CVirtualScreen showing the bars of one code in one period: the main pane with the bars and the
// main-chart indicators, up to four indicator panes below it (one indicator each), the time strip
// and the value axis.
//
// Bars. The window never keeps bars of its own: every change of code, period, anchor, size or
// zoom asks the K-line store again (CKLineData::GetOneKLine), which fills the window's KLineBuffer
// from its cache and downloads what is missing; DN_KLINE then brings UpdateData, which asks again.
// The shown bars are bar count bars from the buffer's start index. The anchor says where the
// window is fixed: 0 shows (and follows) the newest bars; otherwise the window starts at the
// anchor bar (forward) or ends there.
//
// Painting goes through the host's layers: layer 0 carries the background, the bars, the
// indicators and the indicator panes' axes; layer 2 what follows the price and the mouse (price
// lines, the main pane's axis and grid, title rows, cross-hair). A quote of the shown code
// repaints only the newest bars' strip when the value ranges stay put.
//
// UI thread only.

#include "charts/drawing/PaneDrawTools.h"
#include "charts/kline/ChartPalette.h"
#include "charts/kline/CrossInfo.h"
#include "charts/kline/KLineGeometry.h"
#include "charts/kline/KLineStateBlock.h"
#include "charts/kline/OverlayBars.h"
#include "charts/kline/TowerStepper.h"
#include "formula/IndicatorObject.h"
#include "foundation/UserSettingsOwner.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/KLineBuffer.h"
#include "marketdata/MarketItem.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/GifPlayer.h"
#include "ui/VirtualSplitterWnd.h"
#include "ui/VirtualWnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDC;
class CFont;
class CVirtualScreen;
class CZhiBiaoSwitchWnd;
namespace pxr9::widgets {
class CTitleWnd;
}
namespace pxr9::kline {
class CTradeLineOverlay;
struct IndicatorFrame;
} // namespace pxr9::kline

// The bar style of the main pane.
enum KLineStyle : int
{
    kStyleCandles = 0,
    kStyleBars = 1,
    kStyleTower = 2,
    kStyleOpenLine = 3,
    kStyleCloseLine = 4,
    kStyleHighLine = 5,
    kStyleLowLine = 6,
};

// The pane fields beyond the geometry: grid and repaint marker.
struct ChartPaneState
{
    int gridLineCount = 3;
    double firstGridValue = 0.0;
    double gridStep = 0.0;
    int marker = -1; // -1 paint in full, -2 painted, N >= 0 repaint from the N-th shown bar (0 the first)
};

// Another symbol drawn over the main pane; both then share the percent scale.
struct OverlaySymbol
{
    int codeId = 0;
    KLineBuffer bars;
    int barCount = -1; // -1 while the store could give none
    DataRequestInfo request;
};

class CKLineWnd final : public CVirtualWnd, public CVirtualSplitterWndEventHandler, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kRefetchTimer = 0;
    static constexpr UINT kLoadingTimer = 1;
    static constexpr int kDefaultRightSpace = 20;

    CKLineWnd();
    ~CKLineWnd() override;
    CKLineWnd(const CKLineWnd&) = delete;
    CKLineWnd& operator=(const CKLineWnd&) = delete;

    // --- Host events ------------------------------------------------------------------------------
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnDestroy() override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override;
    BOOL GetLayerInk(int layerId, std::vector<CRect>& rects) const override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseWheel(int delta) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    BOOL OnSetCursor(int x, int y) override;
    void OnKeyDown(UINT virtualKey) override;
    void OnTimer(UINT timerId) override;
    void OnSplitterMoved(int splitterId) override;

    // --- Symbol and period ------------------------------------------------------------------------
    // The page's chart number 1..4 selects the settings sections; another number reads defaults and
    // writes nothing.
    void SetChartNumber(int chartNumber) { m_nChartNumber = chartNumber; }
    [[nodiscard]] int GetChartNumber() const { return m_nChartNumber; }
    void SetCode(int codeId, int keepDrawnLines);
    void SetActive(int active);
    // Drops the store's cached bars of the shown code and period and asks for them again from the
    // newest end.
    void RefreshBars();
    void SetKLineType(int type, int takeCustomCount);
    void ResetAnchor();

    // --- Bars -------------------------------------------------------------------------------------
    int RequestBars(int mode, BYTE newRequest, int overlayNewRequest, int noRefresh);
    // RequestBars (mode 0) and, when bars came, the cross-hair information of what now lies under
    // the cross-hair: every new set of bars goes through it.
    int RequestBarsAndCrossInfo(BYTE newRequest, int overlayNewRequest, int noRefresh);
    int RequestAt(int anchorTime, int anchored, int forward);
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowPreviousHalfPage();
    void ShowNextHalfPage();
    void UpdateData(int codeId, BYTE activeRequest);
    // The chart shows the code's bars: its own code's or an overlay's (UpdateData re-reads for
    // these only).
    [[nodiscard]] bool ShowsCode(int codeId) const;

    // --- Styles -----------------------------------------------------------------------------------
    void SetKLineStyle(int style);
    void SetCoordinateType(int type);
    void SetCoordinateReverse(int reversed);
    void SetFuTuCoordinateReverse(int reversed);
    void SetRightSpace(int slots);
    // The dashed ask and bid lines with their tags (both on at construction).
    void SetShowAskLine(int show);
    void SetShowBidLine(int show);
    [[nodiscard]] int IsAskLineShown() const { return m_bShowAskLine; }
    [[nodiscard]] int IsBidLineShown() const { return m_bShowBidLine; }
    // Linked charts of one code follow each other's scrolling; off also forgets a pending follow.
    void SetLinked(int linked);
    [[nodiscard]] int IsLinked() const { return m_bLinked; }

    // --- Panes and indicators ---------------------------------------------------------------------
    void CalcPaneRange(int pane);
    // True when one of the lines is drawn from 0 (sticks, LINESTICK, COLORSTICK).
    [[nodiscard]] static bool HasStickFromZero(const IndicatorOutput& output);
    // True when an indicator of the pane draws over older bars what a newer bar decides: values
    // rewritten before the current bar (BACKSET), or segments between listed points (DRAWLINE,
    // POLYLINE), whose piece over the newest bars starts at an older bar. A live update then
    // repaints the whole pane, not only the newest bars. (PARTLINE joins neighbouring bars only:
    // its pieces over the newest bars start inside the repainted strip.)
    [[nodiscard]] bool PaneDrawsOverOlderBars(int pane) const;
    void ShowPane(int pane, int shown);
    void ZoomIn();
    void ZoomOut();
    // Puts the named indicator on pane 1..4 (empty removes it) and shows the pane.
    void SetIndicator(int pane, const CString& name);
    void AddMainIndicator(const CString& name);
    void RemoveMainIndicator(const CString& name);
    void RecalcIndicators();
    // The formula set changed: the indicators whose formulas remain are computed again, a pane
    // whose formula is gone is hidden and a main-chart indicator whose formula is gone is dropped.
    void OnIndicatorsChanged();
    // The interface language changed: the cross-hair information and the titles in the new texts.
    void OnLanguageChanged();
    // Puts a formula on the chart: a main-chart formula on the main pane, any other into the
    // active pane (pane 1 when none is active). An unknown name does nothing.
    void SetIndicatorByName(const CString& name);
    // Several main-chart indicators at once (1) or one (0: the first one stays).
    void SetZhiBiaoOverlay(int flag);
    [[nodiscard]] int GetZhiBiaoOverlay() const { return m_bIndicatorOverlay; }
    // Shows `count` panes (the main pane counts): hides from the bottom, or shows hidden panes from
    // the top, each new indicator pane with the next offered pane formula no other pane shows.
    void SetPaneCount(int count);
    [[nodiscard]] int GetPaneCount() const;
    // The pane indicators saved for this chart number ("FuTuZhiBiao<n>_<pane>"); a pane whose saved
    // name is empty is hidden, a pane without a saved name keeps what it shows.
    void LoadPaneIndicators();

    // --- Reference lines --------------------------------------------------------------------------
    // Reads the trader's reference prices of the shown code (at every code change).
    void LoadReferenceLines();
    [[nodiscard]] const std::vector<float>& GetReferencePrices() const { return m_referencePrices; }

    // --- Overlays ---------------------------------------------------------------------------------
    // Shows another symbol over the main pane (replacing any shown), in percent coordinates; nothing
    // without a code or for the chart's own code.
    void AddOverlay(int codeId);
    void RemoveSelectedOverlay();
    void RemoveAllOverlays();
    // Fetches the overlay's bars over the shown time span; 1 when the store had them.
    int RequestOverlayBars(int codeId, BYTE newRequest);
    [[nodiscard]] const std::vector<std::unique_ptr<OverlaySymbol>>& GetOverlays() const { return m_overlays; }
    [[nodiscard]] const OverlaySymbol* GetSelectedOverlay() const { return m_pSelectedOverlay; }
    // The main pane's row of a price of the overlay.
    [[nodiscard]] float OverlayPriceToY(float price, const OverlaySymbol& overlay) const;

    // --- Selection --------------------------------------------------------------------------------
    // Selects the indicator under the point: a pane's indicator by its lines or its title, a
    // main-chart indicator by its lines in the plot or its name in the title row. Clears the
    // selection first; a pane under the point becomes the active pane.
    void SelectAt(int x, int y);
    [[nodiscard]] const IndicatorObject* GetSelectedIndicator() const { return m_pSelectedIndicator; }
    // The rectangle a left drag that nothing else took is drawing; empty when none is.
    [[nodiscard]] bool IsSelectingRect() const { return m_bSelecting != 0; }
    // 0 for a main-chart indicator, 1..4 for a pane's; -1 without a selection.
    [[nodiscard]] int GetSelectedPane() const { return m_nSelectedPane; }
    [[nodiscard]] CString GetSelectedIndicatorName() const;
    // Removes a selected main-chart indicator or hides the selected indicator's pane.
    void DeleteSelectedIndicator();
    // Recomputes the selected indicator (after its parameters changed).
    void RecalcSelectedIndicator();
    // What a right click that no line took shows: the page's chart menu.
    void SetChartMenuHandler(std::function<void()> show) { m_showChartMenu = std::move(show); }
    // PageUp (0) and PageDown (1) step through the page's list of codes.
    void SetSymbolStepHandler(std::function<void(int)> step) { m_stepSymbol = std::move(step); }
    // The page's title bar, which shows the chart's period and bar style (null: none).
    void SetTitleWnd(pxr9::widgets::CTitleWnd* title) { m_pTitleWnd = title; }
    [[nodiscard]] int GetActivePane() const { return m_nActivePane; }
    // The name of the active pane's indicator; empty without an active pane.
    [[nodiscard]] CString GetActivePaneIndicator() const;
    // The page's indicator bar, told whenever the chart's indicators or its active pane change.
    void SetIndicatorBar(CZhiBiaoSwitchWnd* bar) { m_pIndicatorBar = bar; }
    // Keeps the shown state (0/1) the page reports for its indicator bar; a change redraws.
    void SetIndicatorBarState(int state);
    [[nodiscard]] int GetIndicatorBarState() const { return m_nIndicatorBarState; }

    // --- Saved state ------------------------------------------------------------------------------
    [[nodiscard]] int GetStateSize(int full) const;
    // Writes a full block into `buffer` (GetStateSize(1) bytes); null rebuilds the last K-line state.
    void SaveState(std::uint8_t* buffer);
    void LoadState(const std::uint8_t* block, int size);
    void RestoreState(const std::uint8_t* block, int size);
    // The last K-line state of the process (the chart changed last); empty before the first.
    [[nodiscard]] static const std::vector<std::uint8_t>& GetLastState();
    static void ClearLastState();

    // --- Painting ---------------------------------------------------------------------------------
    void Redraw();
    // Takes the colours of the current theme and configuration (at creation and at every theme
    // change) and repaints.
    void ApplyTheme();
    void SetPalette(const pxr9::kline::ChartPalette& palette);

    // --- Reading ----------------------------------------------------------------------------------
    [[nodiscard]] const pxr9::kline::KLineGeometry& Geometry() const { return m_geometry; }
    [[nodiscard]] const KLineBuffer& Bars() const { return m_bars; }
    [[nodiscard]] int GetBarCount() const { return m_nBarCount; }
    [[nodiscard]] int GetFirstShown() const { return m_geometry.firstShown; }
    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    [[nodiscard]] int GetKLineType() const { return m_nKLineType; }
    // N of the custom period shown (minutes, hours or days by the period); 0 for another period.
    [[nodiscard]] int GetCustomCount() const { return CustomCount(); }
    // The period's place among 35, 36, 1, 2, 3, 4, 37, 38, 5, 6, 7, 16, 17, 15 (0 to 13), 14 for a
    // period not among them: the entry of a formula's per-period parameters the titles show.
    [[nodiscard]] int GetPeriodOrdinal() const;
    [[nodiscard]] int GetKLineStyle() const { return m_nKLineStyle; }
    [[nodiscard]] int GetAnchorTime() const { return m_nAnchorTime; }
    [[nodiscard]] int GetRightSpace() const { return m_nRightSpace; }
    [[nodiscard]] int GetDigits() const { return m_nDigits; }
    [[nodiscard]] CVirtualScreen* GetScreen() const { return m_pScreen; }
    [[nodiscard]] bool IsCrossHair() const { return m_bCrossHair != 0; }
    // Turns the cross-hair on or off where the mouse was last seen.
    void ToggleCrossHair();
    // The lines of the cross-hair information window (empty unless the cross-hair is on a bar).
    [[nodiscard]] const std::vector<pxr9::kline::CrossInfoItem>& GetCrossInfo() const { return m_crossInfo; }
    // The information window's rectangle for the current cursor; empty when it is not shown.
    [[nodiscard]] CRect InfoWindowRect();
    [[nodiscard]] int GetCrossHairX() const { return m_nMouseX; }
    [[nodiscard]] const ChartPaneState& PaneState(int pane) const
    {
        return m_paneStates[static_cast<std::size_t>(pane)];
    }
    [[nodiscard]] const IndicatorObject* GetPaneIndicator(int pane) const;
    [[nodiscard]] const std::vector<std::unique_ptr<IndicatorObject>>& GetMainIndicators() const
    {
        return m_mainIndicators;
    }
    // Buffer index of value 0 of the indicator lines (the formula sees the bars from there on).
    [[nodiscard]] int GetIndicatorBase() const { return m_nIndicatorBase; }
    [[nodiscard]] float PriceToY(float price, int pane) const;
    // The main pane's price at row y.
    [[nodiscard]] double YToPrice(int y) const;
    [[nodiscard]] const pxr9::kline::ChartPalette& Palette() const { return m_palette; }
    // IPaintedTexts: the texts of the title rows over the panes, each in the room its run is given.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;
    // The tags on the price axis that stay at their rows (the last price's while shown), measured
    // with the axis font selected into `dc`.
    [[nodiscard]] std::vector<CRect> FixedAxisTags(CDC& dc) const;

    // --- Drawn lines (KLineWndDrawing.cpp) ---------------------------------------------------------
    // The page's pane tools, one per pane: the shown panes' tools get the
    // mouse first, paint the drawn lines on layer 1 and their feedback on layer -1, and load the
    // pane files at every code and period change. Null: the chart has no drawn lines.
    void SetDrawLineTools(const pxr9::drawing::PaneDrawTools::Tools* tools);
    // Every pane tool reads its file of the shown code and period again.
    void LoadDrawnLines();

    // --- Trade lines ------------------------------------------------------------------------------
    // The page's trade-line overlay, drawn over the main pane and given the mouse first.
    void SetTradeLineOverlay(pxr9::kline::CTradeLineOverlay* overlay) { m_pTradeLines = overlay; }
    void InvalidateTradeLines();
    // The decimals of a pane's numbers: pane 0 the symbol's (2 in percent coordinates); an
    // indicator pane its indicator's format by the scale's (first) or the values' precision, the
    // symbol's without a format (KLineWndFormats.cpp).
    [[nodiscard]] int GetPaneDigits(int pane, bool first = true) const;
    // The fixed levels of an indicator pane: its indicator's format levels, else the formula's
    // horizontal lines; empty without either.
    [[nodiscard]] std::vector<double> PaneLevels(int pane) const;
    // A value of the named indicator written by its format's scale or value precision; without a
    // format as a price with `digits`.
    [[nodiscard]] CString FormatIndicatorText(const CString& name, double value, bool scale, int digits) const;

private:
    // Requests.
    [[nodiscard]] int RequestCount() const;
    [[nodiscard]] bool ShowsNewest() const { return m_bars.bHasNewest != 0; }
    [[nodiscard]] const KLineBar& ShownBar(int offset) const;
    [[nodiscard]] int ShownBarTime(int offset) const { return ShownBar(offset).time; }
    [[nodiscard]] int CustomCount() const;
    void WidenRangeWithQuote();
    void FollowLinkedWindows();
    void CancelRequest();
    void RequestAndRedraw();
    [[nodiscard]] bool HasOverlayCode(int codeId) const;
    [[nodiscard]] std::size_t ExRightsTimeCount() const;
    void InvalidateNewestBars(int oldCount, const std::array<pxr9::kline::PaneGeometry, pxr9::kline::kPaneCount>& old,
                              const std::vector<CRect>& quoteBefore, const std::vector<CRect>& marksBefore);

    // Indicators.
    void ComputeIndicator(IndicatorObject& indicator);
    [[nodiscard]] IndicatorObject* PaneIndicator(int pane) const;
    // The main pane's indicators the trader keeps for this chart, the moving averages for a chart
    // never set up.
    void LoadMainIndicators();
    // True when the K-line store knows a formula of that name.
    [[nodiscard]] static bool FormulaExists(const CString& name);
    void SaveMainIndicators() const;

    // State.
    [[nodiscard]] pxr9::kline::KLineStateContent StateContent() const;
    void ApplyMainState(const pxr9::kline::KLineMainStateRecord& main);
    void ApplyDefaultState();
    void GiveDefaultPaneIndicator();
    [[nodiscard]] int ReadChartInt(const wchar_t* key, int def) const;
    void WriteChartInt(const wchar_t* key, int value) const;
    void LayoutPanes();
    // The splitter children at their panes' splitter y, with their drag limits.
    void PlaceSplitters();
    // The bar window of a new right space: the newest bar keeps its place at the right.
    void MoveForRightSpace(int slots);

    // Painting (KLineWndPaint.cpp).
    void PaintData(CDC& dc);
    void PaintLive(CDC& dc);
    void DrawBackground(CDC& dc) const;
    // The pens, fills and percent base one series of bars is drawn with.
    struct BarLook
    {
        COLORREF riseLine;
        COLORREF fallLine;
        COLORREF flatPen;
        COLORREF riseFill;
        COLORREF fallFill;
        COLORREF linePen;
        bool riseFilled;
        bool fallHollow;
        float percentBase;
    };
    [[nodiscard]] BarLook SymbolLook() const;
    [[nodiscard]] BarLook OverlayLook(int overlay) const;
    void DrawReferenceLines(CDC& dc) const;
    // The highest high and the lowest low of the shown bars, written beside their bars.
    struct HighLowMark
    {
        CString text;
        CRect box;
    };
    [[nodiscard]] std::vector<HighLowMark> HighLowMarks(CDC& measuring) const;
    [[nodiscard]] bool DrawsHighLowMarks() const;
    void DrawHighLowMarks(CDC& dc) const;
    void CollectHighLowRects(std::vector<CRect>& rects) const;
    // The ex-rights arrows under the bars of the code's ex-rights days (the store's marked times).
    void DrawExRightsMarks(CDC& dc) const;
    void DrawBars(CDC& dc);
    void DrawOverlayBars(CDC& dc);
    // Draws the bars barAt(i) gives for the shown slots from `start` on (null leaves a slot empty);
    // `ownBars` keeps the tower state for partial repaints of the symbol's own bars.
    void DrawSeriesBars(CDC& dc, const BarLook& look, int start, bool ownBars,
                        const std::function<const KLineBar*(int)>& barAt);
    void DrawCandle(CDC& dc, const KLineBar& bar, int x, const BarLook& look) const;
    void DrawOhlcBar(CDC& dc, const KLineBar& bar, int x, const BarLook& look) const;
    void DrawTowerBlock(CDC& dc, const pxr9::kline::TowerBlock& block, int x, const BarLook& look) const;
    // KLineWndIndicator.cpp: one indicator in one pane; `ordinal` is its place among the main-chart
    // indicators (0 in an indicator pane).
    void DrawIndicator(CDC& dc, const IndicatorObject& indicator, int pane, int ordinal) const;
    void DrawActivePaneFrame(CDC& dc, int pane) const;
    // The colour of output line `index`: the formula's own, else the theme's colour of the line's
    // place. The line and its title text are drawn in it.
    [[nodiscard]] static COLORREF LineColour(const IndicatorLine& line, int index);
    void DrawValueAxis(CDC& dc, int pane) const;
    // A level of a pane's value axis: its value, rounded to the pane's digits and kept inside the
    // pane's range, and its row.
    struct AxisLevel
    {
        double value = 0;
        int y = 0;
    };
    [[nodiscard]] std::vector<AxisLevel> ValueAxisLevels(int pane) const;
    void DrawTimeAxis(CDC& dc) const;
    void DrawPriceLines(CDC& dc) const;
    void DrawLastPriceTag(CDC& dc) const;
    // KLineWndBidAsk.cpp: the ask and bid lines and tags, and where they are drawn.
    void DrawBidAskLines(CDC& dc) const;
    void DrawBidAskTags(CDC& dc) const;
    void CollectBidAskRects(std::vector<CRect>& rects, CDC* measuring) const;
    [[nodiscard]] bool InPriceLineBand(int top, int bottom) const;
    [[nodiscard]] CRect BidAskTagRect(bool ask, CSize extent) const;
    void DrawTitles(CDC& dc) const;
    // Where the cross-hair labels stand: the pane and bar under the cursor; none when no label shows.
    struct LabelSpot
    {
        int pane = -1;
        int index = -1;
        bool onBar = false; // off the bars only the value label shows
    };
    [[nodiscard]] std::optional<LabelSpot> CrossHairLabelSpot() const;
    // The value label's box for text of that size: beside the value axis, inside the pane.
    [[nodiscard]] CRect CrossHairValueBox(CSize textSize, int pane) const;
    void DrawCrossHairLabels(CDC& dc) const;
    void DrawCrossHairLines(CDC& dc) const;
    void DrawInfoWindow(CDC& dc);
    // KLineWndMarkers.cpp: markers on the selected overlay and indicator, the selection rectangle
    // and the loading picture.
    void DrawOverlayMarkers(CDC& dc) const;
    void DrawIndicatorMarkers(CDC& dc) const;
    [[nodiscard]] int MainIndicatorOrdinal(const IndicatorObject& indicator) const;
    void DrawSelectionRect(CDC& dc) const;
    void CollectSelectionRectEdges(std::vector<CRect>& rects) const;
    void InvalidateSelectionRect() const;
    void StartSelectionRect(CPoint point);
    void MoveSelectionRect(CPoint point);
    void EndSelectionRect();
    void LoadLoadingAnimation();
    [[nodiscard]] bool IsLoading() const;
    [[nodiscard]] CRect LoadingRect() const;
    void DrawLoadingAnimation(CDC& dc);
    // Each tick of the loading timer: the picture plays while the bars load and rests otherwise.
    void StepLoadingAnimation();
    // The last mouse position (the pointer's or the one the arrow keys set) in a pane's plot, and on
    // a shown bar there; the cross-hair shows there while the pointer is inside the chart.
    [[nodiscard]] bool MouseInPlot(int& pane) const;
    [[nodiscard]] bool MouseOnShownBar(int& pane, int& index) const;
    [[nodiscard]] bool CrossHairPane(int& pane) const;
    [[nodiscard]] bool CrossHairOnShownBar(int& pane, int& index) const;
    [[nodiscard]] CString CrossHairValueText(int pane) const;
    [[nodiscard]] CString CrossHairTimeLabel(int index) const;
    [[nodiscard]] int ValueLabelLeft(int textWidth) const;
    [[nodiscard]] CPoint GetInfoWindowOrigin(int mode);
    [[nodiscard]] int InfoLineHeight(CDC& dc) const;
    void CollectCrossHairLabelRects(std::vector<CRect>& rects) const;
    void CollectCrossHairLineRects(std::vector<CRect>& rects) const;
    void CollectInfoWindowRect(std::vector<CRect>& rects);
    void CollectTitleRects(std::vector<CRect>& rects) const;
    // The newest price's line and tag where they are drawn now (nothing when they are not shown).
    void CollectQuoteRects(std::vector<CRect>& rects) const;
    [[nodiscard]] bool ShowsQuoteLine() const;
    [[nodiscard]] CRect LastPriceTagRect(CSize extent) const;
    [[nodiscard]] int TitleValueIndex() const;
    [[nodiscard]] int BarY(float price) const;
    [[nodiscard]] int BarY(float price, const BarLook& look) const;
    [[nodiscard]] bool HasQuotePrice() const;

    // Title rows: the texts of one pane's title row where the painter puts them (the title font
    // selected into `dc`); a run naming an indicator or an overlay carries it. An indicator's name
    // and its titled lines are buttons: a click on the name selects the indicator, a click on a
    // line turns the line off and on.
    struct TitleRun
    {
        // The text as it is drawn and reported: from where it starts (a line button's check box
        // stands before it) in the room up to the next run, the last one up to the plot's edge.
        pxr9::gui::PaintedCaption caption;
        COLORREF colour;
        CRect rect;
        IndicatorObject* indicator = nullptr;
        OverlaySymbol* overlay = nullptr;
        int ordinal = 0;     // the indicator's place among the main-chart indicators (0 in a pane)
        int button = -1;     // 0 the name, k + 1 the k-th titled line; -1 not a button
        bool hover = false;  // the mouse is over the button
        bool toggled = true; // a line button's line is shown
    };
    [[nodiscard]] std::vector<TitleRun> LayoutTitleRow(CDC& dc, int pane) const;
    // The run of the pane's title row under the point; none when no text lies there.
    [[nodiscard]] std::optional<TitleRun> TitleRunAt(int pane, int x, int y) const;
    // The flag bytes of one indicator's title buttons, kept while that indicator stays in its place.
    struct TitleButtonFlags
    {
        BYTE hover = 0;
        BYTE toggled = 1;
    };
    struct TitleFlags
    {
        const IndicatorObject* indicator = nullptr;
        CString name;
        std::vector<TitleButtonFlags> buttons;
    };
    [[nodiscard]] TitleButtonFlags TitleFlagsOf(int pane, int ordinal, const IndicatorObject& indicator,
                                                int button) const;
    // The flags of the button, made afresh when another indicator took the place.
    TitleButtonFlags& TitleFlagsFor(int pane, int ordinal, const IndicatorObject& indicator, int button);
    // KLineWndTitles.cpp: the mouse over and on the title buttons.
    void UpdateTitleHover(int x, int y);
    // A click on a title button: the name selects its indicator (true), a line turns off or on.
    bool ClickTitleButton(int x, int y);
    void DrawTitleButton(CDC& dc, const TitleRun& run) const;
    void SelectTitleFont(CDC& dc) const;
    // "VOL:<volume>" or "AMOUNT:<amount>" of the bar at `valueIndex` for those two indicators; empty
    // for any other.
    [[nodiscard]] CString VolumeTitleText(const IndicatorObject& indicator, int valueIndex) const;

    // Overlays (KLineWndOverlays.cpp).
    [[nodiscard]] pxr9::kline::BarSpan ShownSpan() const;
    [[nodiscard]] static pxr9::kline::BarSpan OverlaySpan(const OverlaySymbol& overlay);
    [[nodiscard]] float OverlayPercentBase(const OverlaySymbol& overlay) const;
    [[nodiscard]] OverlaySymbol* OverlayAt(int part, int x, int y) const;
    // Removes the overlays the predicate picks; the chart returns to a linear scale without any.
    template <typename Pick>
    void RemoveOverlays(Pick pick);
    void RemoveOverlayOfCode(int codeId);
    // The overlays of a restored block replace the chart's (unknown and repeated codes left out).
    void TakeSavedOverlays(const std::vector<std::int32_t>& codeIds);

    // Selection (KLineWndSelection.cpp).
    [[nodiscard]] pxr9::kline::IndicatorFrame FrameOf(int pane, int start) const;
    [[nodiscard]] bool HitTestIndicatorLines(const IndicatorObject& indicator, int pane, int x, int y) const;
    [[nodiscard]] IndicatorObject* IndicatorAt(int pane, int part, int x, int y) const;
    void Select(IndicatorObject* indicator, int pane);
    void ClearSelection();
    // Forgets the selection when it is `indicator` or, for null, any main-chart indicator.
    void ForgetMainSelection(const IndicatorObject* indicator);
    void PostToPage(UINT command) const;

    // Interaction (KLineWndInput.cpp).
    void DragTimeStrip(int x);
    void MoveCrossHair(bool left);
    // Turns the cross-hair over, keeps the state and rebuilds its information; the snail calendar
    // shows today.
    void FlipCrossHair();
    void BuildCrossInfo();
    // The snail calendar, while shown, starts at `time` (a bar's time, or now).
    void ShowSnailCalendarFrom(std::int64_t time);
    void RefreshCrossHairAreas();
    [[nodiscard]] bool OnTimeStrip(int x, int y) const;

    // Drawn lines (KLineWndDrawing.cpp): each answers whether a shown pane's tool took the event.
    bool DrawToolsLButtonDown(int x, int y);
    bool DrawToolsLButtonUp(int x, int y);
    bool DrawToolsMouseMove(int x, int y);
    bool DrawToolsSetCursor();
    bool DrawToolsContextMenu(int x, int y);
    // The Delete key: deletes the line a shown pane's tool holds selected.
    void DrawToolsDeleteKey();
    void PaintDrawnLines(CDC& dc);
    // Whether a shown pane holds drawn lines, or the snail calendar shows on the main pane.
    [[nodiscard]] bool DrawsDrawnLines() const;
    // Whether the trade lines of a code draw anything on the lines layer now.
    [[nodiscard]] bool DrawsTradeLines() const;
    void PaintDrawingFeedback(CDC& dc);
    // Whether a shown pane's tool draws feedback on the window now (the line being drawn, moved or
    // reshaped, a selected line's marks).
    [[nodiscard]] bool PaintsDrawingFeedback() const;
    // Whether the pane tools take part now: a code with bars is shown.
    [[nodiscard]] bool ShowsDrawTools() const { return m_bHasCode && m_nBarCount > 0; }

    // Host.
    CVirtualScreen* m_pScreen = nullptr;
    // The page's pane tools, one per pane.
    pxr9::drawing::PaneDrawTools m_drawTools{[this](int pane) {
        return pane >= 0 && pane < pxr9::kline::kPaneCount && m_geometry.panes[static_cast<std::size_t>(pane)].shown;
    }};
    pxr9::kline::CTradeLineOverlay* m_pTradeLines = nullptr;
    int m_nChartNumber = 1;
    std::array<CVirtualSplitterWnd, pxr9::kline::kPaneCount - 1> m_splitters;
    pxr9::kline::ChartPalette m_palette;
    CFont m_titleFont; // the title rows' font, made from the palette's

    // Symbol.
    int m_bActive = 0;
    int m_bHasCode = 0;
    int m_nCodeId = 0;
    int m_nDigits = 3;

    // Period.
    int m_nKLineType = 5;
    int m_nMinutesCount = 0;
    int m_nHoursCount = 0;
    int m_nDaysCount = 0;

    // Linkage.
    int m_bLinked = 0;
    int m_bNavigated = 0;

    // Window anchor.
    int m_nAlign = 0;
    int m_nAnchorTime = 0;
    int m_bAnchored = 0;
    int m_bForward = 0;
    int m_nSavedAlign = 0;
    int m_nSavedAnchorTime = 0;
    int m_bSavedAnchored = 0;

    // Bars.
    KLineBuffer m_bars;
    int m_nBarCount = -1; // -1 while no bars are available
    MarketItem m_quote;
    int m_bShowAskLine = 1;
    int m_bShowBidLine = 1;
    DataRequestInfo m_request;

    // Geometry and styles.
    pxr9::kline::KLineGeometry m_geometry;
    std::array<ChartPaneState, pxr9::kline::kPaneCount> m_paneStates{};
    int m_nRightSpace = kDefaultRightSpace;
    int m_nKLineStyle = kStyleCandles;
    int m_bIndicatorOverlay = 0;
    pxr9::kline::TowerState m_savedTower;

    // Indicators.
    std::array<std::unique_ptr<IndicatorObject>, pxr9::kline::kPaneCount - 1> m_paneIndicators;
    std::vector<std::unique_ptr<IndicatorObject>> m_mainIndicators;
    // The user whose stored indicator choices the chart shows.
    pxr9::foundation::UserSettingsOwner m_settingsOwner;
    BYTE m_bIndicatorsComputed = 0;
    // How many ex-rights times of the code the last full repaint knew.
    std::size_t m_nExRightsTimesPainted = 0;
    int m_nIndicatorBase = 0; // buffer index of the indicator lines' value 0
    int m_nActivePane = -1;

    // Interaction.
    int m_bCrossHair = 0;
    int m_nMouseX = -1;
    int m_nMouseY = -1;
    int m_bMouseInside = 0;
    int m_bButtonDown = 0;
    int m_bStripDrag = 0;
    int m_nStripLastX = 0;
    int m_nStripDirection = 0;
    int m_nStripFirstTime = -1;
    int m_bRefetchAfterResize = 0;
    std::vector<pxr9::kline::CrossInfoItem> m_crossInfo;
    int m_bInfoOnRight = 0;   // the information window's side: it dodges the cursor
    int m_nInfoPlacement = 0; // 0 follows the cursor; 1 and 2 pin it at the value axis
    int m_bSelecting = 0;     // a selection rectangle from m_selectionStart to m_selectionEnd
    CPoint m_selectionStart;
    CPoint m_selectionEnd;
    CGifPlayer m_loading; // "load.gif" while the bars are on their way
    // Title buttons.
    std::array<TitleFlags, pxr9::kline::kPaneCount> m_paneTitleFlags; // by pane; 0 unused
    std::vector<TitleFlags> m_mainTitleFlags;                         // by main-chart indicator
    int m_nTitleHoverPane = -1; // the pane whose title button is hovered, -1 for none

    // Selection.
    int m_nSelectedPane = -1;
    IndicatorObject* m_pSelectedIndicator = nullptr;
    OverlaySymbol* m_pSelectedOverlay = nullptr;

    // Overlays.
    std::vector<std::unique_ptr<OverlaySymbol>> m_overlays;

    // Reference prices of the shown code.
    std::vector<float> m_referencePrices;
    std::function<void()> m_showChartMenu;
    std::function<void(int)> m_stepSymbol;

    // The page's indicator bar (KLineWndIndicatorBar.cpp).
    void UpdateIndicatorBar();
    CZhiBiaoSwitchWnd* m_pIndicatorBar = nullptr;
    int m_nIndicatorBarState = 0;
    pxr9::widgets::CTitleWnd* m_pTitleWnd = nullptr; // not owned
};
