/*
 * Runs the indicator bar under a chart's virtual screen: two list-mode buttons, a tab per listed
 * formula, a ">>" menu for the tabs that do not fit, and a settings button. UpdateIndicatorList
 * filters and sorts the working formulas into m_tabs, then Relayout derives m_slots from the tab
 * count and the bar's size. Painting and clicks both read m_tabs and m_slots, so the two have to
 * be renewed together. A click changes the list mode or the chart's indicators and then rebuilds
 * the list, which is how the highlighted tabs follow the chart. OnCreate must supply the screen
 * before anything can be repainted.
 */
#include "charts/widgets/ZhiBiaoSwitchWnd.h"

#include "formula/FormularContent.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "ui/IndicatorMenus.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cstdint>

using namespace pxr9::widgets;

namespace {

// Theme colours of the bar (slots of CColorManager).
constexpr int kBarBackground = 59;
constexpr int kSelectedBackground = 61;
constexpr int kText = 64;
constexpr int kSelectedText = 65;

constexpr UINT kShownListText = 12097; // the first mode button
constexpr UINT kOwnListText = 12101;   // the second
constexpr UINT kSettingsText = 7853;
constexpr int kFirstModeButtonWidth = 61;
// A name wider than its button ends in "..." rather than losing both ends; an "&" in a name ("W&R")
// is drawn as it stands.
constexpr UINT kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
// The bar font's line is taller than the bar and deeper below its characters than above them:
// set on the bar's bottom edge, the mode and settings buttons' characters stand whole and in the
// middle of the bar, where a centred line would push them a pixel below it.
constexpr UINT kBarFontCentred = DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX;

COLORREF Colour(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// Slots are kTabSlot apart while a button is kTabWidth wide; slot 0 begins where the mode buttons
// end.
CRect SlotRect(int slot, int height)
{
    const int left = kModeButtonsRight + kTabSlot * slot;
    return {left, 0, left + kTabWidth, height};
}

// Takes any range whose elements have a caption and a selected flag. The box is filled before the
// text goes over it.
void DrawButtons(CDC& dc, const auto& buttons)
{
    for (const auto& button : buttons) {
        dc.FillSolidRect(&button.caption.box, Colour(button.selected ? kSelectedBackground : kBarBackground));
        dc.SetTextColor(Colour(button.selected ? kSelectedText : kText));
        pxr9::gui::DrawPaintedCaption(dc, button.caption);
    }
}

bool Listed(const CFormularContent& formula, int listMode)
{
    if (listMode == kListShown) {
        return formula.m_fixed.common != 0;
    }
    // The trader's own formulas he marked to be shown in the bar; the shipped ones are left out.
    return formula.m_fixed.shown != 0 && formula.m_fixed.builtIn != 1;
}

} // namespace

namespace pxr9::widgets {

// Stores the pane count for the chart's own kind and for the kinds after it in the chain. A K-line
// chart with 3 panes writes 3 to all three habits, a tick chart only to the tick habit, and any
// other kind to the FenShi and tick habits.
void SavePaneCount(int kind, int chartNumber, int panes)
{
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    if (kind == kKLineChartKind) {
        habits.SetKLineViewCount(chartNumber, panes);
    }
    if (kind != kTickChartKind) {
        habits.SetFenShiViewCount(chartNumber, panes);
    }
    habits.SetTickViewCount(chartNumber, panes);
}

// Works out which tabs fit and where ">>" and the settings button go; rectangles left unset mean
// the button is absent. With room for 10 slots, 9 tabs are all shown and settings takes slot 9;
// with 10 tabs or more, 8 are shown, ">>" takes slot 8 and settings slot 9.
IndicatorBarSlots LayoutIndicatorBar(int width, int height, int tabCount)
{
    IndicatorBarSlots slots;
    if (tabCount <= 0) {
        slots.settingsRect = CRect(kModeButtonsRight + 1, 0, kModeButtonsRight + 1 + kTabWidth, height);
        return slots;
    }
    const int slotCount = (width - kModeButtonsRight) / kTabSlot;
    slots.shown = tabCount;
    // Equality counts as too many, since the settings button needs a slot of its own after the
    // tabs.
    if (tabCount >= slotCount) {
        // The last two slots hold ">>" and the settings button.
        slots.shown = std::max(slotCount - 2, 0);
        slots.more = true;
    }
    // With two slots or fewer nothing is left for a tab, and the settings button is dropped along
    // with ">>".
    if (slots.shown == 0) {
        slots.more = false; // no room for a tab: nothing to choose from either
        return slots;
    }
    CRect next = SlotRect(slots.shown, height);
    if (slots.more) {
        slots.moreRect = next;
        next.OffsetRect(kTabSlot, 0);
    }
    slots.settingsRect = next;
    return slots;
}

// Turns the formulas into name-sorted tabs. Null entries are skipped, and a formula must pass both
// the list mode and the chart's own limits. The chart's state comes in as arguments, so the
// function itself asks no chart.
std::vector<IndicatorTab> BuildIndicatorTabs(const std::vector<CFormularContent*>& formulas, int listMode,
                                             const std::vector<CString>& mainNames, const CString& current,
                                             const std::vector<CString>* shippedNames, bool mainChartTabs)
{
    // A main-chart formula is refused where the chart takes none. The names in shippedNames
    // restrict built-in formulas only: the trader's own pass whatever they are called, and a null
    // list lets all names through.
    const auto offered = [shippedNames, mainChartTabs](const CFormularContent& formula) {
        if (!mainChartTabs && formula.m_fixed.mainChart != 0) {
            return false;
        }
        return shippedNames == nullptr || formula.m_fixed.builtIn == 0 ||
               std::find(shippedNames->begin(), shippedNames->end(), formula.m_name) != shippedNames->end();
    };
    std::vector<const CFormularContent*> listed;
    for (const CFormularContent* formula : formulas) {
        if (formula != nullptr && Listed(*formula, listMode) && offered(*formula)) {
            listed.push_back(formula);
        }
    }
    // Only the pointers are sorted, so the caller's vector keeps its order.
    std::sort(listed.begin(), listed.end(),
              [](const CFormularContent* a, const CFormularContent* b) { return a->m_name.Compare(b->m_name) < 0; });
    std::vector<IndicatorTab> tabs;
    tabs.reserve(listed.size());
    for (const CFormularContent* formula : listed) {
        IndicatorTab tab;
        tab.name = formula->m_name;
        tab.mainChart = formula->m_fixed.mainChart != 0 ? 1 : 0;
        // Several main-chart tabs can be lit at once, one for each name drawn over the prices,
        // while an ordinary tab is lit only if it is the active pane's indicator.
        const bool shown = tab.mainChart ? std::find(mainNames.begin(), mainNames.end(), tab.name) != mainNames.end()
                                         : tab.name == current;
        tab.selected = shown ? 1 : 0;
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

} // namespace pxr9::widgets

CZhiBiaoSwitchWnd::CZhiBiaoSwitchWnd()
{
    m_barFont.CreateFont(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, 2,
                         0x20, L"微软雅黑");
    MakeTabFont();
}

void CZhiBiaoSwitchWnd::MakeTabFont()
{
    // The old font has to be released before the object can take a new one. Repaint calls this
    // each time, so a change to the configured font shows at the next repaint.
    m_tabFont.DeleteObject();
    m_tabFont.CreateFontIndirect(&CConfig::GetInstance()->m_fonts[0]);
}

void CZhiBiaoSwitchWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    OnSize(width, height);
}

void CZhiBiaoSwitchWnd::OnSize(int width, int height)
{
    // Only the slots are worked out again; no repaint is requested here.
    m_width = width;
    m_height = height;
    Relayout();
}

void CZhiBiaoSwitchWnd::Relayout()
{
    m_slots = LayoutIndicatorBar(m_width, m_height, static_cast<int>(m_tabs.size()));
}

void CZhiBiaoSwitchWnd::Repaint()
{
    MakeTabFont();
    // The screen is null until OnCreate, and the list may be updated before that. Layers 0 and 2
    // are the two that OnPaint draws on.
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
        m_pScreen->InvalidateChild(2, this);
    }
}

// Rebuilds the tabs from the chart's present state; call it after anything that changes the list
// mode, the formulas or the chart's indicators. Without a chart no limits apply and no tab is lit
// by a name from one.
void CZhiBiaoSwitchWnd::UpdateIndicatorList()
{
    std::vector<CString> mainNames;
    CString current;
    const std::vector<CString>* shippedNames = nullptr;
    bool mainChartTabs = true;
    if (m_chart != nullptr) {
        // The tick chart draws no formula over its prices: it takes no main-chart formula.
        mainChartTabs = m_chart->GetChartKind() != pxr9::widgets::kTickChartKind;
        mainNames = m_chart->GetMainIndicatorNames();
        current = m_chart->GetActivePaneIndicator();
        // Every kind but the K-line chart limits the built-in formulas to the intraday names; the
        // tick chart loses the main-chart ones as well.
        if (m_chart->GetChartKind() != pxr9::widgets::kKLineChartKind) {
            shippedNames = &pxr9::ui::IntradayIndicatorNames();
        }
    }
    m_tabs = BuildIndicatorTabs(CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas(), m_nListMode,
                                mainNames, current, shippedNames, mainChartTabs);
    Relayout();
    Repaint();
}

void CZhiBiaoSwitchWnd::OnPaint(int layerId, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    // The saved state brings back the caller's background mode, text colour and font after
    // drawing.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (layerId == 0) {
        pDC->FillSolidRect(0, 0, m_width, m_height, Colour(kBarBackground));
        DrawButtons(*pDC, TabButtons());
        DrawButtons(*pDC, SettingsButton());
    } else if (layerId == 2) {
        // The mode buttons stand above the bar's fill, on the top layer.
        DrawButtons(*pDC, ModeButtons());
    }
    pDC->RestoreDC(saved);
}

// One of the two is lit at any time: the second stands for any mode other than kListShown.
std::vector<CZhiBiaoSwitchWnd::BarButton> CZhiBiaoSwitchWnd::ModeButtons() const
{
    using pxr9::gui::NamedFont;
    return {{{LoadLangText(kShownListText), NamedFont(m_barFont), CRect(0, 0, kFirstModeButtonWidth, m_height),
              kBarFontCentred},
             m_nListMode == kListShown},
            {{LoadLangText(kOwnListText), NamedFont(m_barFont),
              CRect(kFirstModeButtonWidth, 0, kModeButtonsRight, m_height), kBarFontCentred},
             m_nListMode != kListShown}};
}

std::vector<CZhiBiaoSwitchWnd::BarButton> CZhiBiaoSwitchWnd::TabButtons() const
{
    using pxr9::gui::NamedFont;
    std::vector<BarButton> buttons;
    for (int i = 0; i < m_slots.shown && i < static_cast<int>(m_tabs.size()); ++i) {
        const pxr9::widgets::IndicatorTab& tab = m_tabs[static_cast<std::size_t>(i)];
        buttons.push_back({{tab.name, NamedFont(m_tabFont), SlotRect(i, m_height), kCentred}, tab.selected != 0});
    }
    // ">>" is never lit, even when the selected tab is among the hidden ones.
    if (m_slots.more) {
        buttons.push_back({{L">>", NamedFont(m_tabFont), m_slots.moreRect, kCentred}, false});
    }
    return buttons;
}

std::vector<CZhiBiaoSwitchWnd::BarButton> CZhiBiaoSwitchWnd::SettingsButton() const
{
    if (m_slots.settingsRect.IsRectEmpty()) {
        return {};
    }
    return {
        {{LoadLangText(kSettingsText), pxr9::gui::NamedFont(m_barFont), m_slots.settingsRect, kBarFontCentred}, false}};
}

// Gathers the captions of both layers from the same builders that OnPaint uses, so the list
// matches what is drawn.
std::vector<pxr9::gui::PaintedCaption> CZhiBiaoSwitchWnd::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> texts;
    for (const std::vector<BarButton>& buttons : {ModeButtons(), TabButtons(), SettingsButton()}) {
        for (const BarButton& button : buttons)
            texts.push_back(button.caption);
    }
    return texts;
}

// Tests the settings button first, then drops clicks to the right of it, then takes the mode
// buttons and last the tabs.
void CZhiBiaoSwitchWnd::OnLButtonDown(int x, int y)
{
    const CPoint point(x, y);
    if (m_slots.settingsRect.PtInRect(point)) {
        // The callback is told whether the own-formula list is showing, and the list is rebuilt
        // only if it returns true.
        if (m_openSettings && m_openSettings(m_nListMode == kListOwn)) {
            UpdateIndicatorList();
        }
        return;
    }
    if (x > m_slots.settingsRect.right) {
        return;
    }
    if (x <= kModeButtonsRight) {
        m_nListMode = x <= kFirstModeButtonRight ? kListShown : kListOwn;
        UpdateIndicatorList();
        return;
    }
    // Dividing by the slot pitch means that a click just past a tab's width still counts for that
    // tab.
    int index = (x - kModeButtonsRight) / kTabSlot;
    if (index >= static_cast<int>(m_tabs.size())) {
        return;
    }
    // The ">>" slot passes the bound check above because there are always more tabs than shown
    // ones when it exists: with 12 tabs and 8 shown its index is 8. That index is then replaced by
    // the menu's choice.
    if (m_slots.more && m_slots.moreRect.PtInRect(point)) {
        index = ChooseHiddenTab();
        if (index < 0) {
            return;
        }
    }
    ApplyTab(index);
}

void CZhiBiaoSwitchWnd::OnRButtonUp(int x, int y)
{
    if (IsLostMouseRelease(x, y)) {
        return; // the press ended without a release: no menu
    }
    // The host window covers the page from its origin: host coordinates are the page's.
    CWnd* page = m_pScreen != nullptr ? m_pScreen->GetParent() : nullptr;
    if (page == nullptr || page->GetSafeHwnd() == nullptr) {
        return;
    }
    // The click is relative to the bar, so the bar's corner is added: a bar at (100, 300) clicked
    // at (12, 5) gives (112, 305). The message is posted, so this handler returns before the page
    // acts on it.
    const CRect bar = m_pScreen->GetChildRect(this);
    page->PostMessage(WM_CHART_PANEMENU, static_cast<WPARAM>(bar.left + x), static_cast<LPARAM>(bar.top + y));
}

int CZhiBiaoSwitchWnd::ChooseHiddenTab()
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = m_slots.shown; i < static_cast<int>(m_tabs.size()); ++i) {
        const pxr9::widgets::IndicatorTab& tab = m_tabs[static_cast<std::size_t>(i)];
        // Ids are the tab index plus one, as 0 means a cancelled menu: tab 8 gets id 9, and the
        // return below turns 9 back into 8 and 0 into -1.
        menu.AppendMenu(MF_STRING | (tab.selected ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(i + 1), tab.name);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const BOOL chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, m_pScreen);
    return chosen > 0 ? chosen - 1 : -1;
}

void CZhiBiaoSwitchWnd::ApplyTab(int index)
{
    if (m_chart == nullptr) {
        return;
    }
    // A copy, so the name stays valid even if m_tabs is rebuilt during the calls below. The index
    // must lie within m_tabs.
    const pxr9::widgets::IndicatorTab tab = m_tabs[static_cast<std::size_t>(index)];
    if (tab.selected) {
        if (tab.mainChart) {
            m_chart->RemoveMainIndicator(tab.name);
        } else {
            return; // the active pane shows it already
        }
    } else {
        m_chart->SetIndicator(tab.name);
        // Saved after SetIndicator so that the count includes any pane the change added.
        pxr9::widgets::SavePaneCount(m_chart->GetChartKind(), m_chart->GetChartNumber(), m_chart->GetPaneCount());
    }
    UpdateIndicatorList();
}
