#pragma once
// Everything around the main trading dialog that other modules build: the hosted trade windows,
// the shell, the login window, the proxy settings, the connection diagnostics, the push notices,
// the speed test, the binding picture, the real/demo switch's login logic and the web pages. The
// trade windows (orders, panel, messages, lines, windows), the shell, the login window, the proxy
// settings, the push notices and the login logic are the program's own and must be given; each
// other pointer may be left null: the dialog then uses its default (DefaultNeighbours). The
// pointed-to objects must outlive the dialog.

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
// speed test and binding picture, and the web pages that open addresses in the desktop browser.
struct DefaultNeighbours
{
    SystemDiagnostics diagnostics;
    PingbenchSpeedTest speedTest;
    WxPicBindingPicture bindingPicture;
    DesktopWebPages web;

    // The neighbours given, with the defaults filled in where none was given. The program's own
    // neighbours have no default.
    [[nodiscard]] SessionNeighbours Complete(SessionNeighbours given)
    {
        assert(given.orders != nullptr && given.panel != nullptr && given.messages != nullptr &&
               given.lines != nullptr && given.windows != nullptr && given.shell != nullptr &&
               given.loginWindow != nullptr && given.proxy != nullptr && given.push != nullptr &&
               given.realDemo != nullptr);
        if (given.diagnostics == nullptr)
            given.diagnostics = &diagnostics;
        if (given.speedTest == nullptr)
            given.speedTest = &speedTest;
        if (given.bindingPicture == nullptr)
            given.bindingPicture = &bindingPicture;
        if (given.web == nullptr)
            given.web = &web;
        return given;
    }
};

} // namespace pxr9::trading::session
