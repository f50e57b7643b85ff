// The chart page's formula editor for the indicator selected on the chart it shows: a protected
// formula asks for its password first; after OK the page computes the indicator again, the main
// view's indicator menus are built anew and the page becomes the active pane.

#include "charts/kline/KLineView.h"

#include "formulaui/DialogGSGLMM.h"
#include "formulaui/FormulaTreeItems.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

void CKLineView::EditSelectedIndicatorFormula()
{
    const CString name = ShownSelectedIndicatorName();
    pxr9::marketdata::FormulaLists& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    const CFormularContent* formula = formulas.GetFormula(name);
    if (formula == nullptr) {
        return;
    }
    if (formula->m_fixed.isProtected != 0) {
        CDialogGSGLMM prompt(this);
        prompt.m_strExpected = formula->m_password;
        if (prompt.DoModal() != IDOK) {
            return;
        }
    }
    CKlineDlgEditIndecator editor(this);
    editor.m_strEditName = name;
    editor.m_nPeriodKey = -1;
    // The chart keeps no count of its own: the editor locks the common box by the working list's.
    editor.m_nCommonSubCount = pxr9::formulaui::CountCommonSubCharts(formulas.GetWorkingFormulas());
    if (editor.DoModal() == IDOK) {
        RecalcShownSelectedIndicator();
        if (m_pPageHost != nullptr) {
            m_pPageHost->AfterFormulaEdited();
        }
    }
}
