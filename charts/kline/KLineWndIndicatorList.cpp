// The indicator lists of CKLineWnd as the chart page's commands change them: a formula put on the
// chart by name, several main-chart indicators at once or one, and the number of shown panes.

#include "charts/kline/KLineWnd.h"

#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

#include <algorithm>

using namespace pxr9::kline;

// Changes which indicators and panes the chart shows, then brings the rest of the window into
// line. A named formula goes to the main chart or to the active pane, depending on its own
// main-chart flag. The overlay switch and the pane count normalise their argument and return early
// when nothing changes; otherwise they update the lists, work out ranges only if bars are loaded,
// and then save, redraw and refresh the indicator bar.
void CKLineWnd::SetIndicatorByName(const CString& name)
{
    const CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
    if (formula == nullptr) {
        return;
    }
    if (formula->m_fixed.mainChart != 0) {
        AddMainIndicator(name);
        return;
    }
    // -1 means no pane is active; the formula then goes to pane 1, the first one below the main
    // pane 0.
    if (m_nActivePane == -1) {
        m_nActivePane = 1;
    }
    SetIndicator(m_nActivePane, name);
}

CString CKLineWnd::GetActivePaneIndicator() const
{
    // Pane 0 and -1 both give an empty name, since only panes from 1 up have an indicator here.
    const IndicatorObject* indicator = m_nActivePane > 0 ? PaneIndicator(m_nActivePane) : nullptr;
    return indicator ? indicator->Name() : CString();
}

void CKLineWnd::SetZhiBiaoOverlay(int flag)
{
    flag = flag ? 1 : 0;
    if (flag == m_bIndicatorOverlay) {
        return;
    }
    m_bIndicatorOverlay = flag;
    if (!flag && m_mainIndicators.size() > 1) {
        // The first indicator stays.
        for (std::size_t i = 1; i < m_mainIndicators.size(); ++i) {
            // Must run before the resize below, while the pointer still belongs to an entry of the
            // list.
            ForgetMainSelection(m_mainIndicators[i].get());
        }
        m_mainIndicators.resize(1);
        SaveMainIndicators();
    }
    SaveState(nullptr);
    if (m_bHasCode && m_nBarCount > 0) {
        CalcPaneRange(0);
    }
    Redraw();
    WriteChartInt(L"ZhiBiaoOverlay", flag);
    UpdateIndicatorBar();
}

int CKLineWnd::GetPaneCount() const
{
    return static_cast<int>(std::count_if(m_geometry.panes.begin(), m_geometry.panes.end(),
                                          [](const PaneGeometry& pane) { return pane.shown != 0; }));
}

void CKLineWnd::SetPaneCount(int count)
{
    count = std::clamp(count, 0, kPaneCount);
    int shown = GetPaneCount();
    if (shown == count) {
        return;
    }
    const auto isShown = [this](int pane) { return m_geometry.panes[static_cast<std::size_t>(pane)].shown != 0; };
    if (count < shown) {
        // Hides from the highest pane down: with panes 0, 1 and 2 shown and a count of 1, pane 2
        // goes first, then pane 1.
        for (int pane = kPaneCount - 1; pane >= 0 && shown > count; --pane) {
            if (isShown(pane)) {
                ShowPane(pane, 0);
                --shown;
            }
        }
    } else {
        // A pane that comes back takes the next offered pane formula no other pane shows.
        std::vector<CString> used;
        for (int pane = 1; pane < kPaneCount; ++pane) {
            if (isShown(pane) && PaneIndicator(pane)) {
                used.push_back(PaneIndicator(pane)->Name());
            }
        }
        const std::vector<CFormularContent*> formulas =
            CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas();
        // The search carries on from here for each further pane. Once it reaches the end, the
        // remaining panes are still shown, with whatever indicator they already had.
        auto next = formulas.begin();
        for (int pane = 0; pane < kPaneCount && shown < count; ++pane) {
            if (isShown(pane)) {
                continue;
            }
            if (pane > 0) {
                next = std::find_if(next, formulas.end(), [&used](const CFormularContent* formula) {
                    return formula->m_fixed.common != 0 && formula->m_fixed.mainChart == 0 &&
                           std::find(used.begin(), used.end(), formula->m_name) == used.end();
                });
                if (next != formulas.end()) {
                    used.push_back((*next)->m_name);
                    // Pane 0 has no slot in this list, so pane 1 is at index 0.
                    m_paneIndicators[static_cast<std::size_t>(pane - 1)] =
                        std::make_unique<IndicatorObject>((*next)->m_name);
                    ++next;
                }
            }
            ShowPane(pane, 1);
            ++shown;
        }
    }
    // The test for -1 must come first, because isShown uses the pane as an array index.
    if (m_nActivePane == -1 || !isShown(m_nActivePane)) {
        m_nActivePane = m_geometry.FirstShownIndicatorPane();
    }
    for (int pane = 1; pane < kPaneCount; ++pane) {
        IndicatorObject* indicator = PaneIndicator(pane);
        if (isShown(pane) && indicator && m_bHasCode && m_nBarCount > 0) {
            ComputeIndicator(*indicator);
            CalcPaneRange(pane);
        }
    }
    SaveState(nullptr);
    Redraw();
    UpdateIndicatorBar();
}
