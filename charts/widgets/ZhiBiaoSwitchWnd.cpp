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
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <bit>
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
// A name wider than its button ends in "..." rather than losing both ends.
constexpr UINT kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;

COLORREF Colour(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

CRect SlotRect(int slot, int height)
{
    const int left = kModeButtonsRight + kTabSlot * slot;
    return {left, 0, left + kTabWidth, height};
}

void DrawButton(CDC& dc, const CRect& rect, const CString& text, bool selected)
{
    dc.FillSolidRect(&rect, Colour(selected ? kSelectedBackground : kBarBackground));
    dc.SetTextColor(Colour(selected ? kSelectedText : kText));
    CRect box = rect;
    dc.DrawText(text, &box, kCentred);
}

bool Listed(const CFormularContent& formula, int listMode)
{
    if (listMode == kListShown) {
        return formula.m_fixed.common != 0;
    }
    // The trader's own formulas: the shipped ones and those without a first bound are left out.
    return std::bit_cast<std::uint32_t>(formula.m_fixed.maximum[0]) != 0 && formula.m_fixed.builtIn != 1;
}

} // namespace

namespace pxr9::widgets {

IndicatorBarSlots LayoutIndicatorBar(int width, int height, int tabCount)
{
    IndicatorBarSlots slots;
    if (tabCount <= 0) {
        slots.settingsRect = CRect(kModeButtonsRight + 1, 0, kModeButtonsRight + 1 + kTabWidth, height);
        return slots;
    }
    const int slotCount = (width - kModeButtonsRight) / kTabSlot;
    slots.shown = tabCount;
    if (tabCount >= slotCount) {
        // The last two slots hold ">>" and the settings button.
        slots.shown = std::max(slotCount - 2, 0);
        slots.more = true;
    }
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

std::vector<IndicatorTab> BuildIndicatorTabs(const std::vector<CFormularContent*>& formulas, int listMode,
                                             const std::vector<CString>& mainNames, const CString& current)
{
    std::vector<const CFormularContent*> listed;
    for (const CFormularContent* formula : formulas) {
        if (formula != nullptr && Listed(*formula, listMode)) {
            listed.push_back(formula);
        }
    }
    std::sort(listed.begin(), listed.end(),
              [](const CFormularContent* a, const CFormularContent* b) { return a->m_name.Compare(b->m_name) < 0; });
    std::vector<IndicatorTab> tabs;
    tabs.reserve(listed.size());
    for (const CFormularContent* formula : listed) {
        IndicatorTab tab;
        tab.name = formula->m_name;
        tab.mainChart = formula->m_fixed.mainChart != 0 ? 1 : 0;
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
    m_font.CreateFont(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

void CZhiBiaoSwitchWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    OnSize(width, height);
}

void CZhiBiaoSwitchWnd::OnSize(int width, int height)
{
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
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
        m_pScreen->InvalidateChild(2, this);
    }
}

void CZhiBiaoSwitchWnd::UpdateIndicatorList()
{
    std::vector<CString> mainNames;
    CString current;
    if (m_chart != nullptr) {
        mainNames = m_chart->GetMainIndicatorNames();
        current = m_chart->GetActivePaneIndicator();
    }
    m_tabs = BuildIndicatorTabs(CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas(), m_nListMode,
                                mainNames, current);
    Relayout();
    Repaint();
}

void CZhiBiaoSwitchWnd::OnPaint(int layerId, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (layerId == 0) {
        pDC->FillSolidRect(0, 0, m_width, m_height, Colour(kBarBackground));
        PaintTabs(*pDC);
        PaintSettingsButton(*pDC);
    } else if (layerId == 2) {
        // The mode buttons stand above the bar's fill, on the top layer.
        PaintModeButtons(*pDC);
    }
    pDC->RestoreDC(saved);
}

void CZhiBiaoSwitchWnd::PaintModeButtons(CDC& dc) const
{
    dc.SelectObject(const_cast<CFont*>(&m_font));
    DrawButton(dc, CRect(0, 0, kFirstModeButtonWidth, m_height), LoadLangText(kShownListText),
               m_nListMode == kListShown);
    DrawButton(dc, CRect(kFirstModeButtonWidth, 0, kModeButtonsRight, m_height), LoadLangText(kOwnListText),
               m_nListMode != kListShown);
}

void CZhiBiaoSwitchWnd::PaintTabs(CDC& dc) const
{
    CFont tabFont;
    tabFont.CreateFontIndirect(&CConfig::GetInstance()->m_fonts[0]);
    dc.SelectObject(&tabFont);
    for (int i = 0; i < m_slots.shown && i < static_cast<int>(m_tabs.size()); ++i) {
        const pxr9::widgets::IndicatorTab& tab = m_tabs[static_cast<std::size_t>(i)];
        DrawButton(dc, SlotRect(i, m_height), tab.name, tab.selected != 0);
    }
    if (m_slots.more) {
        DrawButton(dc, m_slots.moreRect, L">>", false);
    }
    dc.SelectObject(const_cast<CFont*>(&m_font)); // the settings button's font; the DC is restored after
}

void CZhiBiaoSwitchWnd::PaintSettingsButton(CDC& dc) const
{
    if (!m_slots.settingsRect.IsRectEmpty()) {
        dc.SelectObject(const_cast<CFont*>(&m_font));
        DrawButton(dc, m_slots.settingsRect, LoadLangText(kSettingsText), false);
    }
}

void CZhiBiaoSwitchWnd::OnLButtonDown(int x, int y)
{
    const CPoint point(x, y);
    if (m_slots.settingsRect.PtInRect(point)) {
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
    int index = (x - kModeButtonsRight) / kTabSlot;
    if (index >= static_cast<int>(m_tabs.size())) {
        return;
    }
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
    // The host window covers the page from its origin: host coordinates are the page's.
    CWnd* page = m_pScreen != nullptr ? m_pScreen->GetParent() : nullptr;
    if (page == nullptr || page->GetSafeHwnd() == nullptr) {
        return;
    }
    const CRect bar = m_pScreen->GetChildRect(this);
    page->PostMessage(WM_CHART_PANEMENU, static_cast<WPARAM>(bar.left + x), static_cast<LPARAM>(bar.top + y));
}

int CZhiBiaoSwitchWnd::ChooseHiddenTab()
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = m_slots.shown; i < static_cast<int>(m_tabs.size()); ++i) {
        const pxr9::widgets::IndicatorTab& tab = m_tabs[static_cast<std::size_t>(i)];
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
    const pxr9::widgets::IndicatorTab tab = m_tabs[static_cast<std::size_t>(index)];
    if (tab.selected) {
        if (tab.mainChart) {
            m_chart->RemoveMainIndicator(tab.name);
        } else {
            return; // the active pane shows it already
        }
    } else {
        m_chart->SetIndicator(tab.name);
        // The page's intraday and tick charts start from the same number of panes.
        const int panes = m_chart->GetPaneCount();
        const int number = m_chart->GetChartNumber();
        CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
        habits.SetKLineViewCount(number, panes);
        habits.SetFenShiViewCount(number, panes);
        habits.SetTickViewCount(number, panes);
    }
    UpdateIndicatorList();
}
