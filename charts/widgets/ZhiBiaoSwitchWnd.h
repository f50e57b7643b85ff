#pragma once
// CZhiBiaoSwitchWnd: the indicator bar under a chart page's chart. Two buttons at the left choose
// which formulas are listed (the ones marked to be shown, or the trader's own); each formula is a
// tab, highlighted while the chart shows it; a click puts it on the chart's active pane (a
// main-chart formula over the bars) or takes a shown main-chart formula off again. The tabs that
// do not fit are offered by a ">>" button; a settings button ends the row. A right click asks the
// page for its pane-count menu. A windowless child of the page's screen; the page and the chart
// call UpdateIndicatorList whenever the formulas, the symbol or the chart's indicators change. UI
// thread.

#include "charts/widgets/IndicatorBarChart.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/VirtualWnd.h"

#include <functional>
#include <vector>

class CDC;
class CFormularContent;

// Posted by the indicator bar to the chart page on a right click: the page shows its pane-count
// menu at (wParam, lParam), a point in the page's client coordinates. UI thread.
inline constexpr UINT WM_CHART_PANEMENU = WM_USER + 502;

namespace pxr9::widgets {

// One tab: a formula's name, whether it is drawn over the bars, and whether the chart shows it.
struct IndicatorTab
{
    CString name;
    int mainChart = 0;
    int selected = 0;
};

// Which formulas the bar lists.
inline constexpr int kListShown = 1; // the formulas marked to be shown
inline constexpr int kListOwn = 0;   // the trader's own formulas

// The bar's row: the mode buttons, then tab slots of 51 pixels.
inline constexpr int kModeButtonsRight = 138;    // the first tab starts here
inline constexpr int kFirstModeButtonRight = 62; // a click up to here chooses the shown formulas
inline constexpr int kTabSlot = 51;
inline constexpr int kTabWidth = 50;

// Where the tabs, the ">>" button and the settings button stand for a bar width and a tab count.
struct IndicatorBarSlots
{
    int shown = 0;      // tabs 0 .. shown - 1 are drawn
    bool more = false;  // the rest are offered by ">>"
    CRect moreRect;     // empty without ">>"
    CRect settingsRect; // empty when there is no room for it
};
[[nodiscard]] IndicatorBarSlots LayoutIndicatorBar(int width, int height, int tabCount);

// The tabs for a list mode: the working formulas in name order (ordinal), the shown ones (mode
// 1) or the trader's own (mode 0), each selected when it is among `mainNames` (a main-chart
// formula) or is `current` (any other). With `shippedNames`, a shipped formula is listed only when
// its name is among them (the intraday and tick charts' formulas). Without `mainChartTabs` no
// main-chart formula is listed (the tick chart has no price-pane indicators).
[[nodiscard]] std::vector<IndicatorTab> BuildIndicatorTabs(const std::vector<CFormularContent*>& formulas, int listMode,
                                                           const std::vector<CString>& mainNames,
                                                           const CString& current,
                                                           const std::vector<CString>* shippedNames = nullptr,
                                                           bool mainChartTabs = true);

} // namespace pxr9::widgets

class CZhiBiaoSwitchWnd final : public CVirtualWnd, public pxr9::gui::IPaintedTexts
{
public:
    CZhiBiaoSwitchWnd();

    // The chart whose indicators the tabs show; none leaves the bar empty.
    void SetChart(pxr9::widgets::IIndicatorBarChart* chart) { m_chart = chart; }
    // What the settings button opens, with the list mode 0 flag; true when the trader confirmed.
    // Without one the button opens nothing.
    void SetSettingsDialog(std::function<bool(bool ownList)> open) { m_openSettings = std::move(open); }

    // Rebuilds the tabs from the formula library and the chart, and repaints.
    void UpdateIndicatorList();
    // Paints the bar again (the theme or the language changed).
    void Repaint();

    [[nodiscard]] const std::vector<pxr9::widgets::IndicatorTab>& GetTabs() const { return m_tabs; }
    [[nodiscard]] int GetListMode() const { return m_nListMode; }
    [[nodiscard]] const pxr9::widgets::IndicatorBarSlots& GetSlots() const { return m_slots; }

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    // The bar and its tabs on layer 0, the mode buttons on layer 2.
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 || layerId == 2 ? TRUE : FALSE; }
    void OnLButtonDown(int x, int y) override;
    // Asks the page for its pane-count menu at the point (WM_CHART_PANEMENU).
    void OnRButtonUp(int x, int y) override;
    BOOL CanFocus() override { return FALSE; }
    // IPaintedTexts: the mode buttons', the shown tabs' and the settings button's texts, each in
    // its button.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

private:
    // A button of the bar: its text where it is drawn, and whether it is highlighted.
    struct BarButton
    {
        pxr9::gui::PaintedCaption caption;
        bool selected = false;
    };
    void Relayout();
    void MakeTabFont();
    [[nodiscard]] std::vector<BarButton> ModeButtons() const;
    // The shown tabs, then ">>" when some are not shown.
    [[nodiscard]] std::vector<BarButton> TabButtons() const;
    // None when there is no room for it.
    [[nodiscard]] std::vector<BarButton> SettingsButton() const;
    // The tab a click on ">>" chooses from the menu of the tabs not shown; -1 for none.
    int ChooseHiddenTab();
    void ApplyTab(int index);

    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    pxr9::widgets::IIndicatorBarChart* m_chart = nullptr;
    std::function<bool(bool)> m_openSettings;
    std::vector<pxr9::widgets::IndicatorTab> m_tabs;
    int m_nListMode = pxr9::widgets::kListShown;
    pxr9::widgets::IndicatorBarSlots m_slots;
    // The mode and settings buttons' font.
    CFont m_barFont;
    // The tabs' and ">>"'s font: the settings' first chart font, made again on every repaint so that
    // it follows the trader's chart fonts.
    CFont m_tabFont;
};
