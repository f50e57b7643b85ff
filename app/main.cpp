// PXR9: the trading terminal.

#include "app/HarbellaApp.h"
#include "app/StopSignalWatcher.h"
#include "app/workspace/MainView.h"
#include "app/workspace/PaneContent.h"

#include "charts/kline/ChartPageMaker.h"
#include "charts/kline/ChartTradeLines.h"
#include "charts/kline/TradeLineOverlay.h"
#include "charts/kline/KLineView.h"
#include "quotes/ReportView.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "quotes/logic/ReportLayout.h"
#include "quotes/logic/StockPublic.h"
#include "tradelists/TradeListWindows.h"

#include "platform/gui/Application.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using pxr9::workspace::IPaneContent;

// The quote board in a pane; its saved state is its own 104-byte layout record. Its chart requests
// go to the main view with the pane as the board.
class QuoteBoardContent final : public IPaneContent, private pxr9::quotes::IReportHost
{
public:
    CWnd* Window() override { return &m_board; }
    bool Create(CWnd& pane)
    {
        m_pane = dynamic_cast<IBusinessWnd*>(&pane);
        m_board.SetHost(this);
        if (!m_board.Create(CRect(0, 0, 10, 10), &pane))
            return false;
        m_board.InitReportData();
        return true;
    }
    std::vector<std::uint8_t> SaveState() override
    {
        const std::unique_ptr<pxr9::quotes::ReportLayoutRecord> record = m_board.SaveLayout();
        if (record == nullptr)
            return {};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.get());
        return {bytes, bytes + sizeof(*record)};
    }
    void LoadState(std::span<const std::uint8_t> state) override { m_board.LoadLayout(state.data(), state.size()); }
    int GetCodeId() const override { return const_cast<CReportView&>(m_board).GetSelectedSymbol(); }
    void ShowSymbol(int codeId) override { m_board.LocateSymbol(codeId); }
    void ReRequestData() override { m_board.ReRequestData(); }
    void UpdateSkin() override { m_board.UpdateSkin(); }

private:
    void OpenChartPage(const pxr9::quotes::ChartPageRequest& request) override
    {
        CMainView* view = CMainView::GetMainView();
        if (view == nullptr || m_pane == nullptr)
            return;
        view->OpenChartFromBoard(m_pane,
                                 CMainView::MakeBoardChartParam(*m_pane, request.codeId, request.categoryKey,
                                                                request.chartMode, request.listIsBlock,
                                                                request.pageText),
                                 request.apply);
    }

    IBusinessWnd* m_pane = nullptr;
    CReportView m_board;
};

// The chart page in a pane; its saved state is the chart page's parameter head (its code).
class ChartPageContent final : public IPaneContent
{
public:
    CWnd* Window() override { return m_chart.get(); }
    bool Create(CWnd& pane, int chartNumber)
    {
        m_chart = pxr9::kline::MakeChartPage(pane, CRect(0, 0, 10, 10), chartNumber, 1);
        if (!m_chart)
            return false;
        m_chart->Activate(TRUE);
        return true;
    }
    std::vector<std::uint8_t> SaveState() override
    {
        PageParam param;
        param.header.kind = kPaneChart;
        param.header.totalSize = kPageParamSize;
        param.codeId = GetCodeId();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&param);
        return {bytes, bytes + sizeof(param)};
    }
    void LoadState(std::span<const std::uint8_t> state) override
    {
        if (state.size() < offsetof(PageParam, codeId) + sizeof(std::int32_t))
            return;
        std::int32_t codeId = 0;
        std::memcpy(&codeId, state.data() + offsetof(PageParam, codeId), sizeof(codeId));
        if (codeId != 0)
            ShowSymbol(codeId);
    }
    int GetCodeId() const override { return m_chart->GetKLineWnd().GetCodeId(); }
    void ShowSymbol(int codeId) override { m_chart->SetSymbol(codeId, 0, 0, 0); }

private:
    std::unique_ptr<CKLineView> m_chart;
};

// What the chart pages' trade lines ask of the trading dialog: a dropped line opens its order or
// stop-loss window with the new price, the line menu closes, cancels or modifies.
class ChartLineActions final : public pxr9::kline::ITradeLineActions
{
public:
    void ApplyDraggedPrice(int codeId, std::uint32_t id, int kind, double price) override
    {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->EditLineFromChart(codeId, id, static_cast<std::uint16_t>(kind), price);
    }
    void CloseOrCancelFromChart(int codeId, std::uint32_t id, int kind) override
    {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->LineActionFromChart(codeId, id, static_cast<std::uint16_t>(kind));
    }
    void ModifyFromChart(int codeId, std::uint32_t id, int kind) override
    {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
            dialog->OpenLineFromChart(codeId, id, static_cast<std::uint16_t>(kind));
    }
};

// The program's pane contents: the quote board and the K-line chart page.
class ProgramPaneContents final : public pxr9::workspace::IPaneContentMaker
{
public:
    std::unique_ptr<IPaneContent> MakeContent(int kind, CWnd& pane, int chartNumber) override
    {
        if (kind == kPaneQuoteBoard) {
            CStockPublic::GetInstance()->Init();
            auto board = std::make_unique<QuoteBoardContent>();
            return board->Create(pane) ? std::move(board) : nullptr;
        }
        if (kind == kPaneChart) {
            auto chart = std::make_unique<ChartPageContent>();
            return chart->Create(pane, chartNumber) ? std::move(chart) : nullptr;
        }
        return nullptr;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so every thread inherits the mask and the UI thread reads them.
    pxr9::app::BlockStopSignals();
    pxr9::gui::Application application(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    ProgramPaneContents paneContents;
    ChartLineActions chartLineActions;
    pxr9::tradelists::TradeListWindows tradeWindows;
    pxr9::kline::ChartTradeLines::Instance().SetActions(&chartLineActions);
    pxr9::app::CHarbellaApp app(std::move(arguments));
    app.SetPaneContentMaker(&paneContents);
    app.SetTradeLines(&pxr9::kline::ChartTradeLines::Instance());
    app.SetTradeWindows(&tradeWindows);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    application.Run();
    const int code = app.ExitInstance();
    pxr9::kline::ChartTradeLines::Instance().SetActions(nullptr);
    return code;
}
