// PXR9: the trading terminal.

#include "app/HarbellaApp.h"
#include "app/ProgramPaneContents.h"
#include "app/StopSignalWatcher.h"

#include "charts/kline/ChartTradeLines.h"
#include "charts/kline/TradeLineOverlay.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "tradelists/TradeListWindows.h"
#include "web/windows/WebContentPages.h"

#include "platform/gui/Application.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so every thread inherits the mask and the UI thread reads them.
    pxr9::app::BlockStopSignals();
    pxr9::gui::Application application(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    pxr9::app::ProgramPaneContents paneContents;
    ChartLineActions chartLineActions;
    pxr9::tradelists::TradeListWindows tradeWindows;
    pxr9::web::WebContentPages webPages;
    pxr9::kline::ChartTradeLines::Instance().SetActions(&chartLineActions);
    pxr9::app::CHarbellaApp app(std::move(arguments));
    app.SetPaneContentMaker(&paneContents);
    app.SetTradeLines(&pxr9::kline::ChartTradeLines::Instance());
    app.SetTradeWindows(&tradeWindows);
    app.SetWebPages(&webPages);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    application.Run();
    const int code = app.ExitInstance();
    pxr9::kline::ChartTradeLines::Instance().SetActions(nullptr);
    return code;
}
