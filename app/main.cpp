// PXR9: the trading terminal.

#include "app/HarbellaApp.h"
#include "app/StopSignalWatcher.h"

#include "quotes/ReportView.h"
#include "quotes/logic/StockPublic.h"

#include "platform/gui/Application.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The main view until the workspace's pages exist: the quote board over the whole view.
std::unique_ptr<CWnd> MakeQuoteBoard(CWnd& parent, const CRect& rect)
{
    CStockPublic::GetInstance()->Init();
    auto board = std::make_unique<CReportView>();
    if (!board->Create(rect, &parent))
        return nullptr;
    board->InitReportData();
    return board;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so every thread inherits the mask and the UI thread reads them.
    pxr9::app::BlockStopSignals();
    pxr9::gui::Application application(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    pxr9::app::CHarbellaApp app(std::move(arguments));
    app.SetMainViewMaker(MakeQuoteBoard);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    application.Run();
    return app.ExitInstance();
}
