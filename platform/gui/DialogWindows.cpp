/*
 * Answers which windows are open by filtering one shared list on style bits and, for dialogs, on
 * the C++ type, and passes the ending of system dialogs on to OwnedNestedLoop.
 */
#include "platform/gui/DialogWindows.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/WindowAccess.h"

std::vector<HWND> CollectDialogWindows()
{
    std::vector<HWND> dialogs;
    for (CWnd* window : pxr9::gui::detail::WindowAccess::AllWindows()) {
        if (dynamic_cast<CDialog*>(window) != nullptr && (window->GetStyle() & WS_CHILD) == 0) {
            dialogs.push_back(window->m_hWnd);
        }
    }
    return dialogs;
}

std::vector<HWND> CollectPopupWindows()
{
    std::vector<HWND> popups;
    for (CWnd* window : pxr9::gui::detail::WindowAccess::AllWindows()) {
        // Masking both bits tests them together: a window with WS_POPUP and WS_CHILD both set
        // fails, as does one with neither.
        if ((window->GetStyle() & (WS_POPUP | WS_CHILD)) == WS_POPUP) {
            popups.push_back(window->m_hWnd);
        }
    }
    return popups;
}

std::vector<HWND> CollectTopLevelWindows()
{
    std::vector<HWND> windows;
    for (CWnd* window : pxr9::gui::detail::WindowAccess::AllWindows()) {
        if ((window->GetStyle() & WS_CHILD) == 0) {
            windows.push_back(window->m_hWnd);
        }
    }
    return windows;
}

int EndSystemDialogs()
{
    return pxr9::gui::detail::OwnedNestedLoop::EndAllShown();
}
