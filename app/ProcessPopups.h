#pragma once
// The pop-ups of this process that stand over the main frame, ended or hidden when the frame steps
// back: when the trading windows take the top of the screen (HideProcessPopups) and when the
// session ends for a relogin (ClosePopupsForRelogin). Dialogs and windows that run a modal loop
// end with kPopupClosedResult (a waiting caller sees that nobody answered), message boxes with
// Cancel, and at the end of a session the system's own dialogs (print, print preview, files) as
// cancelled; any other pop-up is hidden. Hidden windows are left as they are. UI thread only.

class CWnd;

namespace pxr9::app {

// What DoModal, RunModalLoop and MessageBox answer for a pop-up closed this way.
inline constexpr int kPopupClosedResult = 1013;

enum class PopupSweep
{
    // The trading side's dialogs, order-entry windows and trade-list panels stay.
    SpareTradingWindows,
    // Every pop-up goes.
    SpareNone,
};

// Ends or hides the visible pop-ups of the process other than the frame; answers how many went.
int SweepProcessPopups(const CWnd& frame, PopupSweep sweep);

} // namespace pxr9::app
