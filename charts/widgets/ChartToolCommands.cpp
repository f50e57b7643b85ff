/*
 * Turns a toolbar command id into a change of the process-wide line switches, a visit to the chart
 * pages through the host, and a write to the user's settings. A setter stores the new value before
 * it visits the pages, because two of the page calls carry no argument and read the shared
 * switches themselves. Without a host the page visits and host calls are skipped, yet the switches
 * still change and are saved.
 */
#include "charts/widgets/ChartToolCommands.h"

#include "charts/widgets/ChartLineSwitches.h"

namespace pxr9::charts {

void ChartToolCommands::EachPage(const std::function<void(IChartPageSwitches&)>& visit)
{
    if (m_host != nullptr) {
        m_host->ForEachChartPage(visit);
    }
}

bool ChartToolCommands::Run(int command)
{
    ChartLineSwitches& switches = LineSwitches();
    switch (command) {
    case kToolQuoteBoardColumn:
    case kToolTickListColumn:
        if (m_host != nullptr) {
            m_host->ToggleSidePane(command == kToolQuoteBoardColumn ? SideColumn::QuoteBoard : SideColumn::TickList);
        }
        return true;
    case kToolTradeLines:
        // Switching off leaves the average line alone; switching on also clears it, so this
        // command never ends with both shown. The pending-order lines follow in either case,
        // through SetDealLine.
        if (switches.dealLine != 0) {
            SetDealLine(0);
        } else {
            SetDealLine(1);
            SetDealAverageLine(0);
        }
        return true;
    case kToolRightSpace:
        ToggleKLineRightSpace();
        return true;
    case kToolFormulaManager:
        if (m_host != nullptr) {
            m_host->OpenFormulaManager();
        }
        return true;
    case kToolRefreshData:
        if (m_host != nullptr) {
            m_host->ReRequestAllCharts();
        }
        return true;
    case kToolAskLine:
        switches.askPrice = switches.askPrice != 0 ? 0 : 1;
        EachPage([&switches](IChartPageSwitches& page) { page.SetShowAskLine(switches.askPrice); });
        SaveLineSwitch(kAskPriceKey, switches.askPrice);
        return true;
    case kToolBidLine:
        switches.bidPrice = switches.bidPrice != 0 ? 0 : 1;
        EachPage([&switches](IChartPageSwitches& page) { page.SetShowBidLine(switches.bidPrice); });
        SaveLineSwitch(kBidPriceKey, switches.bidPrice);
        return true;
    case kToolDealAverageLine:
        if (switches.dealAverageLine != 0) {
            SetDealAverageLine(0);
        } else {
            // Runs first for its side effect too: from deal 1, average 0, consign 1 the result is
            // deal 0, average 1, consign 0.
            SetDealLine(0);
            SetDealAverageLine(1);
        }
        return true;
    case kToolConsignLine:
        SetConsignLine(switches.consignLine != 0 ? 0 : 1);
        return true;
    case kToolResetLines:
        ResetLines();
        return true;
    // The chart-layout id, 103, also ends here, so the caller can tell that it has to handle that
    // command itself.
    default:
        return false;
    }
}

void ChartToolCommands::ApplyDealLine(int on)
{
    EachPage([on](IChartPageSwitches& page) { page.SetShowDealLine(on != 0); });
}

void ChartToolCommands::SetConsignLine(int on)
{
    LineSwitches().consignLine = on;
    EachPage([](IChartPageSwitches& page) { page.SetShowConsignLine(); });
    SaveLineSwitch(kConsignLineKey, on);
}

void ChartToolCommands::SetDealLine(int on)
{
    LineSwitches().dealLine = on;
    ApplyDealLine(on);
    SaveLineSwitch(kDealLineKey, on);
    // Overwrites and saves the pending-order switch even if the user had set it separately.
    SetConsignLine(on);
}

void ChartToolCommands::SetDealAverageLine(int on)
{
    LineSwitches().dealAverageLine = on;
    EachPage([](IChartPageSwitches& page) { page.SetShowDealAverageLine(); });
    SaveLineSwitch(kDealAverageLineKey, on);
}

void ChartToolCommands::ToggleKLineRightSpace()
{
    // Kept in this object and not saved; it starts at 1, so the first toggle sends 0 to the pages.
    m_nRightSpace = m_nRightSpace != 0 ? 0 : 1;
    EachPage([this](IChartPageSwitches& page) { page.SetKLineRightSpace(m_nRightSpace); });
}

void ChartToolCommands::ResetLines()
{
    ChartLineSwitches& switches = LineSwitches();
    // The zeros are spelled out because a default-built set would have the ask and bid lines at 1.
    // The assignment comes before the visit, since the last two page calls read it.
    switches = ChartLineSwitches{0, 0, 0, 0, 0};
    EachPage([](IChartPageSwitches& page) {
        page.SetShowAskLine(0);
        page.SetShowBidLine(0);
        page.SetShowDealLine(false);
        page.SetShowDealAverageLine();
        page.SetShowConsignLine();
    });
    for (const wchar_t* key : {kDealLineKey, kDealAverageLineKey, kConsignLineKey, kAskPriceKey, kBidPriceKey}) {
        SaveLineSwitch(key, 0);
    }
}

} // namespace pxr9::charts
