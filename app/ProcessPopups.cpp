#include "app/ProcessPopups.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/DialogWindows.h"
#include "platform/gui/MessageBox.h"
#include "trading/session/TradeModule.h"

namespace pxr9::app {

namespace {

bool IsSpared(const CWnd& window, PopupSweep sweep)
{
    return sweep == PopupSweep::SpareTradingWindows && IsTradeWindowClass(&window) != 0;
}

void ClosePopup(CWnd& window)
{
    if (auto* dialog = dynamic_cast<CDialog*>(&window); dialog != nullptr) {
        dialog->EndDialog(kPopupClosedResult);
        return;
    }
    if (window.ContinueModal())
        window.EndModalLoop(kPopupClosedResult);
    window.ShowWindow(SW_HIDE);
}

} // namespace

int SweepProcessPopups(const CWnd& frame, PopupSweep sweep)
{
    // A message box answers one of its buttons: Cancel, so that no caller takes the closing for a
    // Yes or an OK.
    int closed = pxr9::gui::EndOpenMessageBoxes(IDCANCEL);
    // The end of a session also ends the system's own dialogs (print, print preview, files) and
    // their modal loops; the trading side's may keep theirs while it only takes the screen's top.
    if (sweep == PopupSweep::SpareNone)
        closed += EndSystemDialogs();
    // Closing one window may close or destroy others: each handle is looked up again.
    for (const HWND handle : CollectPopupWindows()) {
        CWnd* window = CWnd::FromHandle(handle);
        if (window == nullptr || window == &frame || !window->IsWindowVisible() || IsSpared(*window, sweep))
            continue;
        ClosePopup(*window);
        ++closed;
    }
    return closed;
}

} // namespace pxr9::app
