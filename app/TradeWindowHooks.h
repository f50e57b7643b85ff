#pragma once
// The order-entry windows the shell offers on its commands: the speed-order window of the status
// bar and the trade settings window of the system menu. They are built above the shell, so the
// program hands the shell a maker and an opener at start (main.cpp); while none is set the
// commands do nothing. UI thread.

#include <functional>
#include <memory>

class CWnd;

namespace pxr9::app {

// The speed-order window as the status bar holds it.
class ISpeedOrderHost
{
public:
    virtual ~ISpeedOrderHost() = default;
    // Reads the pending orders, centres the window, shows and raises it.
    virtual void ShowCentred() = 0;
};

// Makes the speed-order window, created hidden, owned by `owner` (the main frame).
using SpeedOrderMaker = std::function<std::unique_ptr<ISpeedOrderHost>(CWnd* owner)>;
// Shows the trade settings window.
using TradeSettingsOpener = std::function<void()>;

void SetSpeedOrderMaker(SpeedOrderMaker maker);
[[nodiscard]] const SpeedOrderMaker& GetSpeedOrderMaker();
void SetTradeSettingsOpener(TradeSettingsOpener opener);
// Shows the trade settings window when an opener is set.
void OpenTradeSettings();

} // namespace pxr9::app
