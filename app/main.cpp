// PXR9: the trading terminal.

#include "app/DesktopBrowserNotice.h"
#include "app/DisplayLossWatch.h"
#include "app/DlgMessage.h"
#include "app/HarbellaApp.h"
#include "app/ProgramPaneContents.h"
#include "app/ProgramQuoteTables.h"
#include "app/ProgramTradeWindows.h"
#include "app/SignalWatcher.h"
#include "app/TextAuditFile.h"
#include "app/UiFigures.h"

#include "charts/kline/ChartTradeLines.h"
#include "charts/kline/SessionLineActions.h"
#include "orders/TradeSound.h"
#include "quotes/DlgMiniMode.h"
#include "trading/session/PushNoticeDesk.h"
#include "trading/session/TradeModule.h"
#include "tradelists/TradeListWindows.h"
#include "web/WebLoginSession.h"
#include "web/windows/BrowserEngineNotice.h"
#include "web/windows/StatementPageView.h"
#include "web/windows/WebContentPages.h"

#include "foundation/HttpTrustSetting.h"
#include "platform/browser/BrowserTrust.h"
#include "platform/browser/QKHtmlView.h"
#include "platform/gui/Application.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The audit of the shown windows' texts on SIGUSR1, only when the environment asks for it.
    const std::unique_ptr<pxr9::app::TextAuditFile> textAudit = pxr9::app::TextAuditFile::FromEnvironment();
    // The signals the UI thread reads are blocked before any thread exists, so every thread inherits
    // the mask and none of them can be ended by one.
    std::vector<int> watchedSignals(std::begin(pxr9::app::kStopSignals), std::end(pxr9::app::kStopSignals));
    if (textAudit != nullptr)
        watchedSignals.push_back(pxr9::app::TextAuditFile::kRequestSignal);
    pxr9::app::BlockSignals(watchedSignals);
    pxr9::gui::Application application(argc, argv);
    pxr9::app::InstallDisplayLossWatch();
    // Load figures for the whole-program benchmark, only when it asks for them.
    const std::unique_ptr<pxr9::app::UiFigures> figures = pxr9::app::UiFigures::FromEnvironment();
    pxr9::app::SignalWatcher signalWatcher;
    if (textAudit != nullptr)
        textAudit->WriteOnRequest(signalWatcher);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    pxr9::app::ProgramPaneContents paneContents;
    pxr9::app::ProgramQuoteTables quoteTables;
    pxr9::kline::SessionLineActions chartLineActions;
    pxr9::tradelists::TradeListWindows tradeWindows;
    pxr9::web::WebContentPages webPages;
    // Pushed notices show in the web content's pop-up, the live schedule in its live room.
    pxr9::trading::session::PushNoticeDesk pushNotices(webPages.Popups(), webPages.LiveRoom());
    // The web session of each login and the watch-list sync, read from the login's settings.
    const pxr9::web::StoreCatalogue portfolioCatalogue;
    pxr9::web::WebLoginSession webSession(&pxr9::web::WebSessionSettings::FromConfig, portfolioCatalogue);
    pxr9::kline::ChartTradeLines::Instance().SetActions(&chartLineActions);
    // The shell's speed-order and trade-settings commands show the order-entry windows.
    pxr9::app::InstallTradeWindowHooks(tradeWindows);
    // The trading disclaimer shows its page in the embedded browser.
    pxr9::web::InstallStatementPageView();
    // A page the desktop's browser could not open is told to the trader.
    pxr9::app::InstallDesktopBrowserNotice();
    // A page's alerts and confirms show in the terminal's message dialog.
    CHtmlView::SetMessageDialog(&pxr9::app::ShowMessageDlgEx);
    // A page that cannot be shown for want of the browser engine says so in the interface language.
    pxr9::web::InstallBrowserEngineNotice();
    // The embedded pages of the broker's hosts trust the authority the web requests trust.
    pxr9::browser::SetTrustedCaFile(pxr9::foundation::ConfiguredCaFile().ToUtf8());
    // The trading module makes the mini-mode window when it starts.
    SetMiniModeMaker([](CWnd* host) -> std::unique_ptr<pxr9::trading::session::IMiniModeWindow> {
        auto window = std::make_unique<CDlgMiniMode>();
        // The margin warning is the trade sound of its kind, played as the other trade sounds are.
        window->SetWarningSound([] { pxr9::orders::PlayTradeSound(pxr9::orders::TradeSoundKind::MarginWarning); });
        window->CreateHidden(host);
        return window;
    });
    pxr9::app::CHarbellaApp app(std::move(arguments));
    app.SetPaneContentMaker(&paneContents);
    app.SetTradeLines(&pxr9::kline::ChartTradeLines::Instance());
    app.SetTradeWindows(&tradeWindows);
    app.SetOrderWindows(&tradeWindows);
    app.SetPositionsPanel(&tradeWindows);
    app.SetTradeMessages(&tradeWindows);
    app.SetQuoteTables(&quoteTables);
    app.SetWebPages(&webPages);
    app.SetWebSession(&webSession);
    app.SetPushNotices(&pushNotices);
    app.SetSignalWatcher(&signalWatcher);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    application.Run();
    const int code = app.ExitInstance();
    pxr9::kline::ChartTradeLines::Instance().SetActions(nullptr);
    return code;
}
