// The chart page's formula dialogs for the indicator selected on its K-line chart: the parameters
// (recomputed on OK) and the usage notes.

#include "charts/kline/KLineView.h"

#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/KlineDlgChangeIndexParam.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

namespace {

// The page shows the K-line chart only.
constexpr int kKLineChartMode = 0;

} // namespace

void CKLineView::ShowSelectedIndicatorParams()
{
    const CString name = m_kline.GetSelectedIndicatorName();
    if (name.IsEmpty()) {
        return;
    }
    CKlineDlgChangeIndexParam dialog(this);
    dialog.m_strFormulaName = name;
    dialog.SetChart(kKLineChartMode, m_kline.GetKLineType());
    if (dialog.DoModal() == IDOK) {
        m_kline.RecalcSelectedIndicator();
    }
}

void CKLineView::ShowSelectedIndicatorUsage()
{
    const CFormularContent* formula =
        CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(m_kline.GetSelectedIndicatorName());
    if (formula == nullptr) {
        return;
    }
    CDialogLOGGSSM notes(this);
    notes.m_strText = formula->m_explanation;
    notes.m_nCaption = CDialogLOGGSSM::kExplanationCaption;
    notes.m_bReadOnly = 1; // the chart shows the usage; changes are made in the formula editor
    notes.DoModal();
}
