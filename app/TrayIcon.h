#pragma once
// CTrayIcon: the terminal's icon in the desktop's notification area (the Linux form of
// Shell_NotifyIcon). Clicks on it reach the target window as the callback message with wParam =
// the icon id and lParam = WM_LBUTTONUP (a left click) or WM_RBUTTONUP (the context request). On a
// desktop without a notification area the icon exists but shows nowhere. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>

class QSystemTrayIcon;

namespace pxr9::app {

class CTrayIcon final
{
public:
    CTrayIcon();
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // NIM_ADD: shows the icon (the picture file; the tip is cut at 127 characters). False when an
    // icon is shown already.
    bool Add(HWND target, UINT callbackMessage, UINT id, const CString& tip, const CString& iconFile);
    // NIM_MODIFY of the tip (cut as Add cuts it); false when no icon is shown.
    bool SetTip(const CString& tip);
    // NIM_DELETE; false when no icon is shown.
    bool Remove();
    [[nodiscard]] bool IsAdded() const { return m_icon != nullptr; }
    // The tip the desktop shows over the icon; empty when no icon is shown.
    [[nodiscard]] CString GetTip() const;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace pxr9::app
