// CFenShiWnd: creation, the page's operations, panes and indicators.

#include "charts/intraday/FenShiWnd.h"

#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigLook.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/TradeSide.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

using namespace pxr9::intraday;

namespace {

constexpr int kChartKind = 1; // the intraday chart's settings section
constexpr int kUnknownDigits = 3;
constexpr COLORREF kSplitterDark = RGB(255, 255, 255);
constexpr COLORREF kSplitterLight = RGB(26, 26, 26);

// Id 0 means there is no request. The cancel call also needs the code's category key, so nothing
// is sent for a code the dictionary does not have.
void CancelRequestOf(int codeId, int requestId)
{
    CodeInfo code;
    if (requestId == 0 || !CData::GetInstance()->GetDict().GetCodeInfo(codeId, code)) {
        return;
    }
    WriteRunLog(3, L"REQ Cancel, ID:%d, CodeID:%d.", requestId, codeId);
    CancelDataRequest(requestId, code.CategoryKey(), codeId);
}

} // namespace

CFenShiWnd::CFenShiWnd() : m_days(std::make_unique<ChartMinuteDays>())
{
    // Panes 1 to 4 get their indicator object here, shown or not. Later changes rename the object
    // instead of replacing it, so a selection pointer to it survives a change of indicator.
    for (auto& indicator : m_paneIndicators) {
        indicator = std::make_unique<IndicatorObject>(CString());
    }
}

CFenShiWnd::~CFenShiWnd()
{
    if (m_bHasCode) {
        // The pending request is cancelled and the timer stopped before the members go, so neither
        // is left running for a destroyed chart. The screen is null if OnCreate never ran.
        CancelRequestOf(m_nCodeId, m_request.nRequestId);
    }
    if (m_pScreen != nullptr) {
        m_pScreen->KillChildTimer(this, kRefreshTimer);
    }
}

void CFenShiWnd::UsePalette(const IntradayPalette& palette)
{
    m_palette = palette;
    // The old font is released first because the same font object takes the new one. Repainting is
    // left to the caller.
    m_legendFont.DeleteObject();
    m_legendFont.CreateFontIndirect(&m_palette.smallFont);
}

void CFenShiWnd::SetPalette(const IntradayPalette& palette)
{
    UsePalette(palette);
    // From here on OnCreate and ApplyTheme keep this palette instead of loading the theme's.
    m_bOwnPalette = true;
    Redraw();
}

void CFenShiWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_geometry.width = width;
    m_geometry.height = height;
    if (!m_bOwnPalette) {
        UsePalette(LoadIntradayPalette());
    }
    // The splitter at index pane - 1 carries the pane number as its id, which OnSplitterMoved gets
    // back. It starts with an empty rectangle; RecalcLayout places it and shows it with its pane.
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        CVirtualSplitterWnd& splitter = m_splitters[static_cast<std::size_t>(pane - 1)];
        splitter.m_nOrientation = CVirtualSplitterWnd::kMovesVertically;
        splitter.m_nSplitterId = pane;
        splitter.m_pHandler = this;
        splitter.m_crDrag = m_palette.whiteStyle ? kSplitterLight : kSplitterDark;
        m_pScreen->AddChild(&splitter, this, FALSE, CRect(0, 0, 0, 0));
    }
    // The splitters are added before the state is restored, because a layout shows and moves them
    // as children of the screen.
    RestoreLastState();
    m_pScreen->SetChildTimer(this, kRefreshTimer, kRefreshPeriodMs);
}

void CFenShiWnd::OnSize(int width, int height)
{
    m_geometry.width = width;
    m_geometry.height = height;
    RecalcLayout();
    // The pixels per minute come from the new width, so they are renewed before the minute list is
    // built. With no code, or while m_nDaysLoaded is -1, only the pane layout changes.
    if (m_bHasCode && m_nDaysLoaded != -1) {
        UpdateMinuteWidth();
        BuildMinuteList();
    }
}

void CFenShiWnd::Redraw()
{
    // Does nothing before OnCreate, so setters can be called on a chart that has no screen yet.
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}

// --- The page's operations ----------------------------------------------------------------------

void CFenShiWnd::SetActive(int active)
{
    m_bActive = active;
    // Without a code only the flag is kept; there is no request to start or stop.
    if (!m_bHasCode) {
        return;
    }
    if (active) {
        RequestData(true, true);
        UpdateInfoText();
        Redraw();
    } else {
        // Going inactive cancels the request but keeps the code and what is already shown.
        // Activation asks again.
        CancelRequestOf(m_nCodeId, m_request.nRequestId);
    }
}

void CFenShiWnd::SetDrawLineTools(const pxr9::drawing::PaneDrawTools::Tools* tools)
{
    if (tools != nullptr) {
        m_drawTools.Attach(*tools);
    } else {
        m_drawTools.Detach();
    }
}

void CFenShiWnd::SetCode(int codeId, int keepLines)
{
    if (m_bHasCode && codeId != m_nCodeId) {
        // Cleared only when the code really changes, so that UpdateData computes the pane
        // indicators anew when the new code's first day arrives. Setting the same code again
        // leaves it as it is.
        m_bFirstData = false;
    }
    m_bHasCode = true;
    m_nCodeId = codeId;
    const auto symbol = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    // A symbol that is not found is shown with three decimals.
    m_nDigits = symbol ? symbol->digits : kUnknownDigits;
    if (RequestData(true, true)) {
        UpdateInfoText();
    }
    RebuildLegends(false);
    // A non-zero keepLines leaves the lines now on the chart in place instead of loading those
    // stored for the code.
    if (keepLines == 0) {
        m_drawTools.LoadLines(codeId);
    }
    Redraw();
}

void CFenShiWnd::UpdateData(int codeId, int /*unused*/)
{
    WriteRunLog(5, L"CFenShiWnd::UpdateData  nID=%d, bActive=%d, m_bData=%d, m_nId=%d", codeId, 0, m_bHasCode ? 1 : 0,
                m_nCodeId);
    // Code -1 addresses the chart whatever it shows; another chart's code is ignored.
    if (!m_bHasCode || (codeId != -1 && codeId != m_nCodeId)) {
        return;
    }
    if (RequestData(false, false)) {
        UpdateInfoText();
    }
    // Runs once per code, at the first update that finds at least one loaded day. SetCode sets the
    // flag back when the code changes.
    if (!m_bFirstData && m_nDaysLoaded >= 1) {
        m_bFirstData = true;
        ComputePaneIndicatorsOnFirstData();
    }
    Redraw();
}

void CFenShiWnd::SetDayCount(int count)
{
    m_nDayCount = std::clamp(count, 1, kMaxDays);
    RefreshAfterDayChange();
}

void CFenShiWnd::ShowDays(std::int32_t date, int count)
{
    // The date and the count are both stored before the refresh, so that one request covers the
    // two changes.
    m_nChosenDate = date;
    m_nDayCount = std::clamp(count, 1, kMaxDays);
    RefreshAfterDayChange();
}

void CFenShiWnd::RefreshAfterDayChange()
{
    // The legends are rebuilt and the chart repainted even if the request reports nothing new; the
    // info text follows only a request that returns true.
    if (RequestData(true, false)) {
        UpdateInfoText();
    }
    RebuildLegends(true);
    Redraw();
}

void CFenShiWnd::ToggleCrossHair()
{
    m_bCrossHair = !m_bCrossHair;
    SaveState();
    UpdateInfoText();
    Redraw();
}

void CFenShiWnd::ResetAxisWidth()
{
    m_geometry.axisWidth = kFenShiAxisWidth;
    UpdateInfoText();
    Redraw();
}

void CFenShiWnd::ApplyTheme()
{
    if (!m_bOwnPalette) {
        UsePalette(LoadIntradayPalette());
    }
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        if (m_geometry.panes[static_cast<std::size_t>(pane)].shown) {
            m_splitters[static_cast<std::size_t>(pane - 1)].m_crDrag =
                pxr9::foundation::CurrentLook().IsWhiteStyle() ? kSplitterLight : kSplitterDark;
        }
    }
    // This ends with a repaint, so no separate Redraw is needed here.
    RefreshLineColours();
}

void CFenShiWnd::RefreshLineColours()
{
    UpdateInfoText();
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        // The check also guarantees that PaneIndicator returns an object to dereference.
        if (IsPaneShown(pane)) {
            AssignDefaultLineColours(*PaneIndicator(pane), light);
        }
    }
    for (auto& indicator : m_mainIndicators) {
        AssignDefaultLineColours(*indicator, light);
    }
    Redraw();
}

// --- Panes --------------------------------------------------------------------------------------

bool CFenShiWnd::IsPaneShown(int pane) const
{
    // Accepts any number and answers false outside 0 to 4, so callers may pass -1 for no pane.
    return pane >= 0 && pane < kFenShiPaneCount && m_geometry.panes[static_cast<std::size_t>(pane)].shown;
}

IndicatorObject* CFenShiWnd::PaneIndicator(int pane) const
{
    // Null for the price pane, which has no object of its own here: its indicators are in
    // m_mainIndicators. Numbers out of range give null as well.
    return pane >= 1 && pane < kFenShiPaneCount ? m_paneIndicators[static_cast<std::size_t>(pane - 1)].get() : nullptr;
}

double CFenShiWnd::PaneMinimum(int pane) const
{
    // The pane number is not checked here or in the two getters below; it must be 0 to 4.
    return m_geometry.panes[static_cast<std::size_t>(pane)].minimum;
}

double CFenShiWnd::PaneMaximum(int pane) const
{
    return m_geometry.panes[static_cast<std::size_t>(pane)].maximum;
}

int CFenShiWnd::GridDivisions(int pane) const
{
    return m_geometry.panes[static_cast<std::size_t>(pane)].gridLevels;
}

int CFenShiWnd::GetValueAxisLeft() const
{
    // GetAxisLeft takes 0 for the right axis and non-zero for the left one, hence the swapped
    // values.
    return m_geometry.GetAxisLeft(m_palette.axisOnRight ? 0 : 1);
}

void CFenShiWnd::RecalcLayout()
{
    // The geometry is computed even without a screen, so pane heights are valid before OnCreate.
    // What follows brings the splitters, their limits and the legends into line with it, in that
    // order because each depends on the new heights.
    m_geometry.RecalcLayout();
    if (m_pScreen == nullptr) {
        return;
    }
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        const FenShiPane& geometry = m_geometry.panes[static_cast<std::size_t>(pane)];
        CVirtualSplitterWnd& splitter = m_splitters[static_cast<std::size_t>(pane - 1)];
        m_pScreen->ShowChild(&splitter, geometry.shown);
        if (geometry.shown) {
            m_pScreen->MoveChild(&splitter, 0, geometry.separatorY, m_geometry.width, geometry.separatorY + 1);
        }
    }
    UpdateSplitterLimits();
    RebuildLegends(true);
    Redraw();
}

void CFenShiWnd::UpdateSplitterLimits()
{
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        if (!IsPaneShown(pane)) {
            continue;
        }
        // The limits are offsets from the splitter's present position, so they go stale with each
        // change of height and are set again after every layout and drag.
        const auto [up, down] = m_geometry.SplitterLimits(pane);
        m_splitters[static_cast<std::size_t>(pane - 1)].m_nMinimum = up;
        m_splitters[static_cast<std::size_t>(pane - 1)].m_nMaximum = down;
    }
}

void CFenShiWnd::OnSplitterMoved(int splitterId)
{
    if (splitterId < 1 || splitterId >= kFenShiPaneCount || m_pScreen == nullptr) {
        return;
    }
    // The splitter has already moved on the screen; its top becomes the new separator position.
    // MoveSeparator sets both heights and weights itself, so no full layout is run, and the state
    // is saved after it to hold the new weights.
    const CRect rect = m_pScreen->GetChildRect(&m_splitters[static_cast<std::size_t>(splitterId - 1)]);
    m_geometry.MoveSeparator(splitterId, rect.top);
    SaveState();
    UpdateSplitterLimits();
    RebuildLegends(true);
    Redraw();
}

void CFenShiWnd::ShowPane(int pane, int show)
{
    // Asking for the state the pane already has is a no-op, so nothing is saved or laid out again.
    if (pane < 0 || pane >= kFenShiPaneCount || IsPaneShown(pane) == (show != 0)) {
        return;
    }
    m_geometry.panes[static_cast<std::size_t>(pane)].shown = show != 0;
    if (!show) {
        // The selection must not stay on a pane that is no longer visible.
        if (m_nSelectedPane == pane) {
            ClearSelection();
        }
        if (m_nActivePane == pane) {
            m_nActivePane = -1;
            // The first shown lower pane becomes the active one, or -1 if there is none. The price
            // pane is not considered, since the active pane is where SetIndicator puts a lower
            // indicator.
            for (int i = 1; i < kFenShiPaneCount && m_nActivePane < 0; ++i) {
                m_nActivePane = IsPaneShown(i) ? i : -1;
            }
        }
    }
    SaveState();
    RecalcLayout();
}

void CFenShiWnd::SetPaneCount(int count)
{
    count = std::clamp(count, 1, kFenShiPaneCount);
    if (count == GetPaneCount()) {
        return;
    }
    if (count > GetPaneCount()) {
        // Names already on show are collected so that a newly opened pane does not repeat one of
        // them.
        std::vector<CString> used;
        for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
            if (IsPaneShown(pane)) {
                used.push_back(PaneIndicator(pane)->Name());
            }
        }
        const std::vector<CFormularContent*> formulas =
            CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas();
        std::size_t next = 0;
        // Opens hidden panes from the top down. A hidden price pane counts too, but needs no
        // formula.
        for (int pane = 0; pane < kFenShiPaneCount && GetPaneCount() < count; ++pane) {
            if (IsPaneShown(pane)) {
                continue;
            }
            m_geometry.panes[static_cast<std::size_t>(pane)].shown = true;
            if (pane == 0) {
                continue;
            }
            // The position in the formula list carries over from pane to pane, so a formula once
            // passed is not tried again. Candidates are lower-pane formulas with the common mark.
            // When the list runs out, the pane opens with the name it had.
            for (; next < formulas.size(); ++next) {
                const CFormularContent& formula = *formulas[next];
                if (!formula.m_fixed.mainChart && formula.m_fixed.common != 0 &&
                    std::find(used.begin(), used.end(), formula.m_name) == used.end()) {
                    PaneIndicator(pane)->Rename(formula.m_name);
                    used.push_back(formula.m_name);
                    ++next;
                    break;
                }
            }
        }
    } else {
        // Panes close from the bottom up: with 0, 1 and 3 shown and a count of 2, pane 3 goes and
        // 0 and 1 stay.
        for (int pane = kFenShiPaneCount - 1; pane >= 0 && GetPaneCount() > count; --pane) {
            m_geometry.panes[static_cast<std::size_t>(pane)].shown = false;
        }
    }
    // Selection and active pane are checked only after all flags are set, as several panes may
    // have changed at once.
    if (m_nSelectedPane >= 0 && !IsPaneShown(m_nSelectedPane)) {
        ClearSelection();
    }
    if (m_nActivePane >= 0 && !IsPaneShown(m_nActivePane)) {
        m_nActivePane = -1;
    }
    for (int pane = 1; pane < kFenShiPaneCount && m_nActivePane < 0; ++pane) {
        m_nActivePane = IsPaneShown(pane) ? pane : -1;
    }
    SaveState();
    RecalcLayout();
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        // A newly opened pane has a new name but no values for it yet, so the shown panes are
        // computed again. Without loaded days there is nothing to compute from.
        if (IsPaneShown(pane) && HasDays()) {
            ComputePaneIndicator(pane);
        }
    }
    Redraw();
}

// --- Indicators ---------------------------------------------------------------------------------

void CFenShiWnd::SetIndicator(const CString& name)
{
    const CFormularContent* formula = FindChartFormula(name);
    // An unknown name changes nothing, so the indicator on show stays.
    if (formula == nullptr) {
        return;
    }
    if (formula->m_fixed.mainChart) {
        const auto same = [&name](const auto& indicator) { return indicator->Name() == name; };
        // A main indicator already drawn is not added twice, with overlay on or off.
        if (std::any_of(m_mainIndicators.begin(), m_mainIndicators.end(), same)) {
            return;
        }
        // Without overlay the new indicator replaces the old ones. The selection goes first,
        // because m_pSelected may point to an object that clear() destroys.
        if (!m_bIndicatorOverlay) {
            if (m_nSelectedPane == 0) {
                ClearSelection();
            }
            m_mainIndicators.clear();
        }
        m_mainIndicators.push_back(std::make_unique<IndicatorObject>(name));
        if (HasDays()) {
            // The values come first, then the price pane's range.
            ComputeIndicator(*m_mainIndicators.back());
            ComputePaneRange(0);
        }
    } else {
        // With no active lower pane, pane 1 takes the indicator and is opened if it was hidden.
        if (m_nActivePane < 0) {
            m_nActivePane = 1;
            ShowPane(1, 1);
        }
        PaneIndicator(m_nActivePane)->Rename(name);
        // The choice is stored in the user's habits as well as in the chart's state saved below;
        // LoadPaneIndicatorsFromHabit reads it back.
        SaveSubChartChoice(m_nActivePane, name);
        if (HasDays()) {
            ComputePaneIndicator(m_nActivePane);
        }
    }
    SaveState();
    m_mouse = CPoint(-1, -1);
    m_mouseX = -1.0;
    UpdateInfoText();
    Redraw();
}

void CFenShiWnd::SaveSubChartChoice(int pane, const CString& name) const
{
    // The choice is filed under the page's number, so a chart without a page stores nothing.
    if (m_pPage != nullptr) {
        CUserUsageHabit::GetInstance()->SetSubChartIndicator(kChartKind, m_pPage->ChartPageNumber(), pane, name);
    }
}

void CFenShiWnd::LoadPaneIndicatorsFromHabit()
{
    // A chart without a page reads the choices of layout 1.
    const int layout = m_pPage != nullptr ? m_pPage->ChartPageNumber() : 1;
    // Ties the settings to the user logged in now. OnIndicatorsChanged later compares against this
    // before it drops or stores anything.
    m_settingsOwner.TakeCurrentUser();
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        // A pane with no saved choice keeps its present indicator, as does one whose saved name is
        // turned down below.
        if (!habits.HasSavedSubChartIndicator(kChartKind, layout, pane)) {
            continue;
        }
        const CString name = habits.GetSubChartIndicator(kChartKind, layout, pane);
        if (CData::GetInstance()->GetKLineData().KeepsIndicatorChoice(name)) {
            PaneIndicator(pane)->Rename(name);
        }
    }
}

void CFenShiWnd::RemoveMainIndicator(const CString& name)
{
    const auto found = std::find_if(m_mainIndicators.begin(), m_mainIndicators.end(),
                                    [&name](const auto& indicator) { return indicator->Name() == name; });
    if (found == m_mainIndicators.end()) {
        return;
    }
    // The selection is dropped before the erase, which frees the object it points to.
    if (m_pSelected == found->get()) {
        ClearSelection();
    }
    m_mainIndicators.erase(found);
    SaveState();
    if (HasDays()) {
        // The price pane's range is worked out again for the indicators that remain.
        ComputePaneRange(0);
    }
    Redraw();
}

void CFenShiWnd::SetIndicatorOverlay(int overlay)
{
    // Compared as yes or no, so 1 and 2 count as the same setting.
    if ((overlay != 0) == (m_bIndicatorOverlay != 0)) {
        return;
    }
    m_bIndicatorOverlay = overlay != 0 ? 1 : 0;
    // Turning overlay off keeps only the first main indicator, the oldest in the list. A selection
    // on that one survives; one on a later indicator is cleared before resize frees it.
    if (!m_bIndicatorOverlay && m_mainIndicators.size() > 1) {
        if (m_nSelectedPane == 0 && m_pSelected != m_mainIndicators.front().get()) {
            ClearSelection();
        }
        m_mainIndicators.resize(1);
    }
    SaveState();
    if (HasDays()) {
        ComputePaneRange(0);
    }
    Redraw();
}

CString CFenShiWnd::GetActivePaneIndicator() const
{
    // Pane 0 and -1 both give an empty name.
    return m_nActivePane > 0 ? PaneIndicator(m_nActivePane)->Name() : CString();
}

CString CFenShiWnd::GetSelectedIndicatorName() const
{
    return m_pSelected != nullptr ? m_pSelected->Name() : CString();
}

std::vector<CString> CFenShiWnd::GetMainIndicatorNames() const
{
    std::vector<CString> names;
    for (const auto& indicator : m_mainIndicators) {
        names.push_back(indicator->Name());
    }
    return names;
}

void CFenShiWnd::DeleteSelectedIndicator()
{
    if (m_pSelected == nullptr) {
        return;
    }
    // A main indicator is taken out of the list. A lower pane is hidden whole, while its indicator
    // object keeps its name for when the pane is shown again.
    if (m_nSelectedPane == 0) {
        RemoveMainIndicator(m_pSelected->Name());
    } else {
        ShowPane(m_nSelectedPane, 0);
    }
    ClearSelection();
    Redraw();
}

void CFenShiWnd::RecalcSelectedIndicator()
{
    // Needs a selection, a code and loaded days; otherwise the old values stay.
    if (m_pSelected == nullptr || !m_bHasCode || !HasDays()) {
        return;
    }
    ComputeIndicator(*m_pSelected);
    // Only lower panes have their legend rebuilt here; the range is renewed for the price pane
    // too, after the new values are in.
    if (m_nSelectedPane > 0) {
        RebuildLegend(m_nSelectedPane, false);
    }
    if (m_nSelectedPane >= 0) {
        ComputePaneRange(m_nSelectedPane);
    }
    Redraw();
}

void CFenShiWnd::OnIndicatorsChanged()
{
    // Until the account's library is read, and on a chart of a user no longer logged in, nothing is
    // dropped and nothing stored.
    if (!m_bHasCode || !HasDays() || CData::GetInstance()->GetKLineData().IsFormulaLibraryPending() ||
        !m_settingsOwner.IsCurrentUser()) {
        return;
    }
    for (int pane = 1; pane < kFenShiPaneCount; ++pane) {
        if (!IsPaneShown(pane)) {
            continue;
        }
        // A shown pane whose formula still exists is computed again; one whose formula is gone is
        // hidden.
        if (FindChartFormula(PaneIndicator(pane)->Name()) != nullptr) {
            ComputePaneIndicator(pane);
        } else {
            ShowPane(pane, 0);
        }
    }
    // One pass does both jobs: indicators with a formula are recomputed and kept, the others
    // freed. A selection on one about to go is cleared while its object still exists.
    std::erase_if(m_mainIndicators, [this](const std::unique_ptr<IndicatorObject>& indicator) {
        if (FindChartFormula(indicator->Name()) != nullptr) {
            ComputeIndicator(*indicator);
            return false;
        }
        if (m_pSelected == indicator.get()) {
            ClearSelection();
        }
        return true;
    });
    // Saved after both steps, so the stored state holds the final set of indicators.
    SaveState();
    // The ranges come last, when no removed indicator is left in the list.
    for (int pane = 0; pane < kFenShiPaneCount; ++pane) {
        ComputePaneRange(pane);
    }
    Redraw();
}
