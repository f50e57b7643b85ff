// The chart page's formula dialogs for the indicator selected on the chart it shows: the parameters
// (recomputed on OK) and the usage notes.

#include "charts/kline/KLineView.h"

#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/KlineDlgChangeIndexParam.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"

CString CKLineView::ShownSelectedIndicatorName() const
{
    switch (m_nChartMode) {
    case pxr9::charts::kChartModeKLine:
        return m_kline.GetSelectedIndicatorName();
    case pxr9::charts::kChartModeIntraday:
        return m_fenshi.GetSelectedIndicatorName();
    case pxr9::charts::kChartModeTick:
        return m_tick.GetSelectedIndicatorName();
    default:
        return CString();
    }
}

void CKLineView::RecalcShownSelectedIndicator()
{
    switch (m_nChartMode) {
    case pxr9::charts::kChartModeKLine:
        m_kline.RecalcSelectedIndicator();
        break;
    case pxr9::charts::kChartModeIntraday:
        m_fenshi.RecalcSelectedIndicator();
        break;
    case pxr9::charts::kChartModeTick:
        m_tick.RecalcSelectedIndicator();
        break;
    default:
        break;
    }
}

void CKLineView::ShowSelectedIndicatorParams()
{
    const CString name = ShownSelectedIndicatorName();
    if (name.IsEmpty()) {
        return;
    }
    CKlineDlgChangeIndexParam dialog(this);
    dialog.m_strFormulaName = name;
    // The parameters of the K-line chart's period; the intraday and tick charts have one set.
    dialog.SetChart(m_nChartMode, m_nChartMode == pxr9::charts::kChartModeKLine ? m_kline.GetKLineType() : 0);
    if (dialog.DoModal() == IDOK) {
        RecalcShownSelectedIndicator();
    }
}

void CKLineView::ShowSelectedIndicatorUsage()
{
    const CFormularContent* formula =
        CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(ShownSelectedIndicatorName());
    if (formula == nullptr) {
        return;
    }
    CDialogLOGGSSM notes(this);
    notes.m_strText = formula->m_explanation;
    notes.m_nCaption = CDialogLOGGSSM::kExplanationCaption;
    notes.m_bReadOnly = 1; // the chart shows the usage; changes are made in the formula editor
    notes.DoModal();
}
