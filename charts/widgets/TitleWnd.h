#pragma once
// CTitleWnd: the strip across the top of a chart page. From left to right: the product button
// (the shown symbol's name, a drop-down of the products by block), the period button, the bar
// style button (K-line chart only), the indicator and the price-line buttons; then the chart's row
// of small buttons (scrolling, zoom, cross-hair, right blank space, drawing tools, periods M1 ..
// MO1), the link button and, at the right edge, the buttons that collapse the main view's side
// panes. A narrow bar hides the end of that line behind an overflow button (TitleLayout.h).
//
// The bar is a windowless control of the page's screen. Its text, edge, overflow and link buttons
// are real windows (CPngButtonEx) attached to it; their notify messages come back to the bar as
// messages it registered with the screen. The row buttons are windowless children of the bar. The
// bar reaches the page through ITitleBarPage and by WM_COMMAND to the page's window. Each of the
// page's charts (K-line, intraday, tick) has its own row; only the shown chart's row shows, so a
// row button always acts on the chart the trader sees. UI thread.

#include "charts/widgets/PeriodCaption.h"
#include "charts/widgets/ProductBlocks.h"
#include "charts/widgets/TitleLayout.h"
#include "charts/widgets/TitleRowButton.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"
#include "ui/VirtualButton.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

class CMenu;

namespace pxr9::widgets {

class ITitleBarPage;
struct TitleButtonDef;

// The row buttons of one chart, in row order.
using TitleRow = std::vector<std::unique_ptr<CTitleRowButton>>;

// Window ids and notify messages of the bar's real buttons.
inline constexpr UINT kTitleOverflowButtonId = 5100;
inline constexpr UINT kTitleIndicatorButtonId = 5101;
inline constexpr UINT kTitleLinkButtonId = 5102;
inline constexpr UINT kTitleProductButtonId = 5103;
inline constexpr UINT kTitleLineStyleButtonId = 5104;
inline constexpr UINT kTitlePeriodButtonId = 5105;
inline constexpr UINT kTitlePriceLineButtonId = 5106;
inline constexpr UINT kTitleLeftCollapseButtonId = 5200;
inline constexpr UINT kTitleRightCollapseButtonId = 5201;

inline constexpr UINT kTitleOverflowMessage = WM_USER + 910;      // 1934
inline constexpr UINT kTitleLinkMessage = WM_USER + 911;          // 1935
inline constexpr UINT kTitleIndicatorMessage = WM_USER + 912;     // 1936
inline constexpr UINT kTitleProductMessage = WM_USER + 913;       // 1937
inline constexpr UINT kTitleLineStyleMessage = WM_USER + 914;     // 1938
inline constexpr UINT kTitlePeriodMessage = WM_USER + 915;        // 1939
inline constexpr UINT kTitlePriceLineMessage = WM_USER + 916;     // 1940
inline constexpr UINT kTitleLeftCollapseMessage = WM_USER + 920;  // 1944
inline constexpr UINT kTitleRightCollapseMessage = WM_USER + 921; // 1945
inline constexpr UINT kTitleDrawingToolsMessage = WM_USER + 888;  // 1912
inline constexpr UINT kTitleRefreshDataMessage = WM_USER + 889;   // 1913

// Commands the bar sends to its page.
inline constexpr UINT kCmdCustomPeriod = 32899;
inline constexpr UINT kCmdPageLinkage = 33349;
inline constexpr UINT kCmdDrawingPalette = 33442;
inline constexpr UINT kCmdInformationBar = 33350;
inline constexpr UINT kCmdPeriodBar = 33351;
inline constexpr UINT kCmdRefreshData = 5005;

// The bar style commands, by style 0 .. 6.
inline constexpr UINT kLineStyleCommands[7] = {33471, 33472, 33473, 33480, 33474, 33478, 33477};

class CTitleWnd final : public CVirtualWnd, public CVirtualButtonEventHandler
{
public:
    CTitleWnd();
    ~CTitleWnd() override;
    CTitleWnd(const CTitleWnd&) = delete;
    CTitleWnd& operator=(const CTitleWnd&) = delete;

    // The page the bar serves; set before the page adds the bar to its screen.
    void SetPage(ITitleBarPage* page) { m_pPage = page; }

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    void OnRButtonUp(int x, int y) override;
    BOOL CanFocus() override { return FALSE; }
    void OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override { return FALSE; }

    // A row button, a menu item or the page asks for an action by id (the table of the row's ids:
    // 1 .. 11 periods, 12/13 the intraday/tick chart, 14 custom period; on the K-line chart 15/16
    // page forward/back, 17/18 zoom out/in, 21 cross-hair; 27 the intraday chart's cross-hair; on
    // the tick chart 28/29 page forward/back, 30/31 zoom out/in, 34 cross-hair; 25 link, 26 drawing
    // tools, 36 right blank space, 37/38 collapse the left/right pane; 0 and 5100 the overflow
    // menu). A chart's action reaches it only while the page shows it.
    void OnButtonClick(int id);
    void OnButtonClicked(int buttonId) override { OnButtonClick(buttonId); }

    // Shows the buttons of the page's chart, the check marks and the link state.
    void RefreshLayout();
    void RecalcLayout();
    // Texts of the current language.
    void UpdateLang();
    // Colours of the current theme.
    void ApplyTheme();
    void LoadBlockKeys();
    // Refills the product blocks, then shows the page's product again.
    void RebuildBlockSets();
    // Shows a product's name on the product button.
    void SwitchProduct(int codeId);
    // The link button's window rectangle in screen coordinates; empty without its window. The
    // drawing palette opens beside it.
    [[nodiscard]] CRect GetLinkButtonRect() const;

    // Menus. With `refreshOnly` the product menu is only rebuilt and the line-style and period
    // menus only refresh their button's caption.
    void ShowProductMenu(bool refreshOnly);
    void ShowLineTypeMenu(bool refreshOnly);
    void ShowPeriodMenu(bool refreshOnly);
    void ShowIndicatorMenu();
    void ShowPriceLineMenu();
    // The page's chart menu (a right click on the bar): the information bar, this bar, refresh.
    void ShowChartMenu();

    // Periods.
    void SelectPeriod(int minuteType);
    void UpdateCheckedButtons();
    void ReleaseOtherButtons(int chartMode, int id);
    void UpdatePeriodCaption();
    void SetKLinePeriodCaption(int klineType, int count);
    // The custom-period dialog was cancelled: back to the period chosen before.
    void RestorePeriodCaption();
    // The page's saved choice (1 .. 13) once after its creation.
    void RestorePeriod(int minuteType);
    void SetLineTypeCaption(int style);

    // State, for the page and for tests.
    [[nodiscard]] const PeriodCaption& GetPeriod() const { return m_period; }
    [[nodiscard]] int GetOverflowLevel() const { return m_nOverflowLevel; }
    [[nodiscard]] UINT GetLineStyleCommand() const { return m_nLineStyleCommand; }
    [[nodiscard]] int GetProductCode() const { return m_nProductCode; }
    [[nodiscard]] const ProductBlocks& GetBlocks() const { return m_blocks; }
    [[nodiscard]] const TitleRow& GetKLineRow() const { return m_klineRow; }
    // The row of a chart mode (empty for a mode without one).
    [[nodiscard]] const TitleRow& GetRow(int chartMode) const;
    // A button of a mode's row; null when that row has none.
    [[nodiscard]] CTitleRowButton* FindRowButton(int id, int chartMode = charts::kChartModeKLine) const;
    [[nodiscard]] CPngButtonEx& ProductButton() { return m_product; }
    [[nodiscard]] CPngButtonEx& PeriodButton() { return m_periodButton; }
    [[nodiscard]] CPngButtonEx& LineStyleButton() { return m_lineStyle; }
    [[nodiscard]] CPngButtonEx& IndicatorButton() { return m_indicator; }
    [[nodiscard]] CPngButtonEx& PriceLineButton() { return m_priceLine; }
    [[nodiscard]] CPngButtonEx& OverflowButton() { return m_overflow; }
    [[nodiscard]] CPngButtonEx& LinkButton() { return m_link; }
    [[nodiscard]] CPngButtonEx& LeftCollapseButton() { return m_leftCollapse; }
    [[nodiscard]] CPngButtonEx& RightCollapseButton() { return m_rightCollapse; }

    // The overflow menu's picture of a row button id; null for an id without one.
    [[nodiscard]] const CBitmap* GetMenuBitmap(int id) const;

private:
    void CreateTextButton(CPngButtonEx& button, UINT id, UINT message, const CString& caption, int left, int width);
    void CreateImageButton(CPngButtonEx& button, UINT id, UINT message, const CString& imageName, int states,
                           const CString& glyph);
    void BuildRow(std::span<const TitleButtonDef> table, int chartMode, TitleRow& row);
    // The show step of each mode: every row hidden, then the mode's row and edge buttons shown by
    // the layout.
    void ShowKLineButtons(const TitleLayout& layout);
    void ShowFenShiButtons(const TitleLayout& layout);
    void ShowTickButtons(const TitleLayout& layout);
    void ShowRowButtons(const TitleLayout& layout, const TitleRow& row);
    void HideListButtons();
    [[nodiscard]] static std::span<const TitleButtonDef> TableOfMode(int chartMode);
    // Runs a chart's row action when that chart is shown; false when `id` is no such action.
    bool RunChartAction(int id);
    void ShowChart(int minuteType, int chartMode);
    void SetButtonCaption(CPngButtonEx& button, const CString& caption);
    void ShowOverflowMenu();
    // The page's saved "MinuteType"; -1 when it holds none of 1 .. 14.
    [[nodiscard]] int SavedMinuteType() const;
    void SaveMinuteType(int minuteType) const;
    [[nodiscard]] int ChartMode() const;
    void PostToPage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Opens the menu under a button; the chosen command, 0 for none.
    UINT TrackUnder(CMenu& menu, CPngButtonEx& button, UINT flags, CWnd* owner) const;
    [[nodiscard]] std::vector<TitleRowButton> RowShape() const;
    // The period button's width: its usual width, or wider when its caption needs more room.
    [[nodiscard]] int PeriodButtonWidth() const;

    ITitleBarPage* m_pPage = nullptr;
    int m_nOverflowLevel = 0;
    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    ProductBlocks m_blocks;
    PeriodCaption m_period;
    TitleRow m_klineRow;
    TitleRow m_fenshiRow;
    TitleRow m_tickRow;
    std::vector<std::unique_ptr<CBitmap>> m_rowImages;      // the row's pictures that were found
    std::map<UINT, std::unique_ptr<CBitmap>> m_menuBitmaps; // the overflow menu's pictures that were found, by resource
    CFont m_font;
    CPngButtonEx m_product;
    CPngButtonEx m_periodButton;
    CPngButtonEx m_lineStyle;
    CPngButtonEx m_indicator;
    CPngButtonEx m_priceLine;
    CPngButtonEx m_leftCollapse;
    CPngButtonEx m_rightCollapse;
    CPngButtonEx m_overflow;
    CPngButtonEx m_link;
    int m_nProductCode = 0;
    UINT m_nLineStyleCommand = kLineStyleCommands[0];
};

} // namespace pxr9::widgets
