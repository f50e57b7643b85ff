// The chart page's share of the side toolbar and its reference-line command: the price-line
// switches the toolbar applies to every chart page, the page's menu commands that it forwards to
// the toolbar, and the reference prices of the shown code.

#include "charts/kline/KLineView.h"

#include "charts/kline/ReferenceLines.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/ReferenceLineDlg.h"
#include "charts/widgets/ToolsWnd.h"
#include "foundation/RunLog.h"
#include "workspace/MainView.h"
#include "platform/gui/DialogTypes.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"

using pxr9::charts::LineSwitches;

namespace {

constexpr UINT kCmdReferenceLines = 32919;
constexpr UINT kCmdToolForwardFirst = 40012; // 40012 .. 40023: the price-line menu's items
constexpr UINT kCmdToolForwardLast = 40023;
constexpr UINT kSaveFailedText = 31400; // "the reference lines could not be saved to %s"

// The toolbar command each price-line menu item stands for; 0 for an item that sends none.
int ToolCommandOf(UINT command)
{
    switch (command) {
    case 40012:
        return pxr9::charts::kToolAskLine;
    case 40013:
        return pxr9::charts::kToolBidLine;
    case 40014:
    case 40023:
        return pxr9::charts::kToolTradeLines;
    case 40015:
        return pxr9::charts::kToolDealAverageLine;
    case 40016:
        return pxr9::charts::kToolConsignLine;
    case 40017:
        return pxr9::charts::kToolResetLines;
    default:
        return 0;
    }
}

} // namespace

bool CKLineView::OnToolCommand(UINT command)
{
    if (command == kCmdReferenceLines) {
        OnReferenceLines();
        return true;
    }
    if (command < kCmdToolForwardFirst || command > kCmdToolForwardLast) {
        return false;
    }
    const HWND toolbar = CMainView::GetToolWindowHandle();
    if (toolbar == nullptr) {
        return true;
    }
    if (const int toolCommand = ToolCommandOf(command); toolCommand != 0) {
        ::PostMessage(toolbar, CToolsWnd::kButtonCommandMessage, static_cast<WPARAM>(toolCommand), 0);
    }
    ReloadTradeLines();
    m_kline.Redraw();
    return true;
}

void CKLineView::SetShowAskLine(int show)
{
    m_kline.SetShowAskLine(show);
    m_fenshi.SetShowAskLine(show);
    m_tick.SetShowAskLine(show);
    RedrawCharts();
}

void CKLineView::SetShowBidLine(int show)
{
    m_kline.SetShowBidLine(show);
    m_fenshi.SetShowBidLine(show);
    m_tick.SetShowBidLine(show);
    RedrawCharts();
}

void CKLineView::RedrawCharts()
{
    m_kline.Redraw();
    m_fenshi.Redraw();
    m_tick.Redraw();
}

void CKLineView::SetShowDealAverageLine()
{
    pxr9::kline::TradeLineSwitches switches = m_tradeLines.Switches();
    switches.dealAverageLines = LineSwitches().dealAverageLine != 0;
    m_tradeLines.SetSwitches(switches);
    ReloadTradeLines();
}

void CKLineView::SetShowConsignLine()
{
    pxr9::kline::TradeLineSwitches switches = m_tradeLines.Switches();
    switches.consignLines = LineSwitches().consignLine != 0;
    m_tradeLines.SetSwitches(switches);
    ReloadTradeLines();
}

void CKLineView::OnReferenceLines()
{
    const CString path = pxr9::kline::ReferenceLinePath(m_nCodeId);
    CReferenceLineDlg dialog;
    dialog.m_nCodeId = m_nCodeId;
    dialog.m_prices = pxr9::kline::ReadReferenceLines(path);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    if (!pxr9::kline::WriteReferenceLines(path, dialog.m_prices)) {
        WriteRunLog(1, L"KLineView: the reference lines of code %d could not be saved to \"%s\".", m_nCodeId,
                    path.GetString());
        pxr9::ui::ShowMessageDlg(LoadLangText(kSaveFailedText) + L"\n" + path, MB_OK | MB_ICONWARNING, GetSafeHwnd());
        return;
    }
    m_kline.LoadReferenceLines();
    m_kline.Redraw();
}
