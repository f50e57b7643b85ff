#pragma once
// Everything around the main trading dialog that other modules build: the hosted trade windows,
// the shell, the login window, the proxy settings, the connection diagnostics, the push notices,
// the speed test, the binding picture, the real/demo switch's login logic and the web pages. The
// trade windows (orders, panel, messages, lines, windows) and the login window are the program's
// own and must be given; each other pointer may be left null: the dialog then uses its default
// (DefaultNeighbours). The pointed-to objects must outlive the dialog.

#include "trading/session/AccountBindingPicture.h"
#include "trading/session/ConnectionDiagnostics.h"
#include "trading/session/LoginWindowLink.h"
#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeMessageSink.h"
#include "trading/session/EmbeddedTradeWindows.h"
#include "trading/session/ProxySettings.h"
#include "trading/session/PushNoticeSink.h"
#include "trading/session/RealDemoLogic.h"
#include "trading/session/ShellLink.h"
#include "trading/session/SpeedTest.h"
#include "trading/session/WebPages.h"

#include <cassert>

namespace pxr9::trading::session {

struct SessionNeighbours
{
    IOrderWindows* orders = nullptr;
    IPositionsPanel* panel = nullptr;
    ITradeMessageSink* messages = nullptr;
    ITradeLines* lines = nullptr;
    IEmbeddedTradeWindows* windows = nullptr;
    IShellLink* shell = nullptr;
    ILoginWindowLink* loginWindow = nullptr;
    IProxySettings* proxy = nullptr;
    IConnectionDiagnostics* diagnostics = nullptr;
    IPushNoticeSink* push = nullptr;
    ISpeedTest* speedTest = nullptr;
    IAccountBindingPicture* bindingPicture = nullptr;
    IRealDemoLogic* realDemo = nullptr;
    IWebPages* web = nullptr;
};

// The neighbours of a dialog that nobody hands in, one set per dialog: the system's diagnostics,
// speed test and binding picture; for the modules not built into this program (the shell, the
// login logic, the proxy settings, the web content's notice pop-up and live room) neighbours that
// do nothing; the web pages open addresses in the desktop browser.
struct DefaultNeighbours
{
    NoShell shell;
    NoProxy proxy;
    SystemDiagnostics diagnostics;
    NoPushNotices push;
    PingbenchSpeedTest speedTest;
    WxPicBindingPicture bindingPicture;
    NoRealDemoLogic realDemo;
    DesktopWebPages web;

    // The neighbours given, with the defaults filled in where none was given. The trade windows and
    // the login window have no default.
    [[nodiscard]] SessionNeighbours Complete(SessionNeighbours given)
    {
        assert(given.orders != nullptr && given.panel != nullptr && given.messages != nullptr &&
               given.lines != nullptr && given.windows != nullptr && given.loginWindow != nullptr);
        if (given.shell == nullptr)
            given.shell = &shell;
        if (given.proxy == nullptr)
            given.proxy = &proxy;
        if (given.diagnostics == nullptr)
            given.diagnostics = &diagnostics;
        if (given.push == nullptr)
            given.push = &push;
        if (given.speedTest == nullptr)
            given.speedTest = &speedTest;
        if (given.bindingPicture == nullptr)
            given.bindingPicture = &bindingPicture;
        if (given.realDemo == nullptr)
            given.realDemo = &realDemo;
        if (given.web == nullptr)
            given.web = &web;
        return given;
    }
};

} // namespace pxr9::trading::session
