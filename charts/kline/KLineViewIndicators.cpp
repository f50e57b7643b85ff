// The chart page's indicator bar under its chart and the indicator commands of the main view's
// chart menus.

#include "charts/kline/KLineView.h"

#include "charts/kline/ChartCommands.h"
#include "charts/widgets/ChartIndicatorNames.h"
#include "formulaui/DlgZhibiaoSetting.h"
#include "formula/FormularContent.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/Menu.h"
#include "ui/IndicatorMenus.h"

#include <algorithm>

using namespace pxr9::kline;

namespace {

// The indicator bar's height under the chart.
constexpr int kIndicatorBarHeight = 17;

// The formula an indicator item's caption names: the caption up to its first blank.
CString FormulaOfCaption(const CString& caption)
{
    const int blank = caption.Find(L' ');
    return blank < 0 ? caption : caption.Left(blank);
}

} // namespace

void CKLineView::AddIndicatorBar()
{
    m_kline.SetIndicatorBar(&m_indicatorBar);
    m_indicatorBar.SetChart(&m_indicatorBarChart);
    m_indicatorBar.SetSettingsDialog([this](bool ownList) {
        CDlgZhibiaoSetting dialog(this);
        dialog.m_nMode = ownList ? pxr9::formulaui::ShownIndicatorsModel::kOwnMode
                                 : pxr9::formulaui::ShownIndicatorsModel::kCommonMode;
        if (dialog.DoModal() != IDOK) {
            return false;
        }
        CConfig::GetInstance()->NotifyIndicatorsChanged(); // the other pages' bars list their tabs again
        return true;
    });
    m_screen.AddChild(&m_indicatorBar, nullptr, FALSE, CRect());
}

int CKLineView::LayoutIndicatorBar(int width, int height)
{
    const bool shown = pxr9::foundation::IsPageBarShown(pxr9::foundation::PageBar::Indicator);
    m_kline.SetIndicatorBarState(shown ? 1 : 0);
    m_screen.ShowChild(&m_indicatorBar, shown ? TRUE : FALSE);
    if (!shown) {
        return height;
    }
    const int top = std::max(height - kIndicatorBarHeight, 0);
    m_screen.MoveChild(&m_indicatorBar, 0, top, width, height);
    return top;
}

void CKLineView::ToggleIndicatorBar()
{
    if (m_nChartMode == pxr9::charts::kChartModeFullTickList) {
        return; // the full tick list has no indicator bar
    }
    using pxr9::foundation::PageBar;
    SetPageBarShown(PageBar::Indicator, !pxr9::foundation::IsPageBarShown(PageBar::Indicator));
}

void CKLineView::SetIndicatorByName(const CString& name)
{
    // A chart takes only what its menus offer: the intraday and tick charts their own list of the
    // shipped formulas and the trader's formulas, the K-line chart every formula.
    const CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
    if (formula == nullptr || !pxr9::ui::PassesNameList(*formula, pxr9::charts::IndicatorNamesOfMode(m_nChartMode))) {
        return;
    }
    IndicatorBarChartOf(m_nChartMode)->SetIndicator(name);
    m_indicatorBar.UpdateIndicatorList();
}

void CKLineView::OnCustomIndicatorCommand(UINT command)
{
    // The same popups the main view puts into its chart menus, so the command names the formula
    // of the item the trader chose there.
    using namespace pxr9::ui;
    const IndicatorLibrary library = CurrentIndicatorLibrary();
    IndicatorMenus builder;
    CMenu menu;
    menu.CreatePopupMenu();
    for (int place = 0; place < 4; ++place) {
        menu.AppendMenu(MF_STRING, 0, L"");
    }
    const std::vector<CString>* names = pxr9::charts::IndicatorNamesOfMode(m_nChartMode);
    builder.BuildIndicatorMenu(&menu, 0, IndicatorPopupKind::Selected, L"", names, library);
    builder.BuildIndicatorMenu(&menu, 1, IndicatorPopupKind::MainOnly, L"", names, library);
    builder.BuildIndicatorMenu(&menu, 2, IndicatorPopupKind::Grouped, L"", names, library);
    builder.BuildIndicatorSubMenu(&menu, 3, L"");
    CString caption;
    if (menu.GetMenuString(command, caption, MF_BYCOMMAND) <= 0) {
        return;
    }
    SetIndicatorByName(FormulaOfCaption(caption));
}
