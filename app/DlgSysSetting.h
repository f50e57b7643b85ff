#pragma once
// CDlgSysSetting: the modal system settings dialog. Its first tab holds the display defaults
// (CDlgDefaultSetting), its second two check boxes: start with the desktop (autorun, the user's
// XDG autostart entry) and minimise to the tray when the main window closes. OK applies both tabs
// and closes; Cancel and the close box store nothing; Enter and Escape do nothing. Opening the
// dialog changes nothing either: the autorun box shows whether the entry really exists. The second
// tab also opens the proxy settings of the gateway connections, which save at once. UI thread only.

#include "app/DlgDefaultSetting.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "ui/MySkinCheckBox.h"
#include "ui/PngButtonEx.h"
#include "ui/TabCtlBarEx.h"

#include <functional>

namespace pxr9::app {

class CDlgSysSetting final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 114;
    static constexpr UINT kTabBarId = 1033;
    static constexpr UINT kAutorunId = 8030;
    static constexpr UINT kTrayId = 8031;
    static constexpr UINT WM_SYS_OK = WM_USER + 531;
    static constexpr UINT WM_SYS_CANCEL = WM_USER + 532;
    static constexpr UINT WM_SYS_TAB = WM_USER + 540;
    static constexpr UINT WM_SYS_PROXY = WM_USER + 541;
    static constexpr UINT kProxyButtonId = 8032;
    static constexpr UINT kTextAutorunFailed = 33790;

    explicit CDlgSysSetting(CWnd* parent);

    BOOL OnInitDialog() override;

    // Autorun through the desktop's autostart entry; tests put their own in its place.
    struct AutorunAccess
    {
        std::function<bool()> isOn;
        std::function<bool(bool on)> set; // false when the entry could not be changed
    };
    void SetAutorunAccess(AutorunAccess access) { m_autorun = std::move(access); }
    // Shows a failure to the user; tests answer instead of a message box.
    void SetFailureSink(std::function<void(UINT textId)> sink) { m_fail = std::move(sink); }

    [[nodiscard]] CDlgDefaultSetting& DefaultPage() { return m_page; }
    [[nodiscard]] CMySkinCheckBox& AutorunBox() { return m_autorunBox; }
    [[nodiscard]] CMySkinCheckBox& TrayBox() { return m_trayBox; }
    // The system tab's button to the gateway connections' proxy settings (modal over this dialog).
    [[nodiscard]] CPngButtonEx& ProxyButton() { return m_proxy; }
    [[nodiscard]] CTabCtlBarEx& TabBar() { return m_tabBar; }
    // Applies both tabs (the OK button).
    void Apply();
    void ShowTab(int tab);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnOK() override;

private:
    void SkinButton(CPngButtonEx& button, UINT textId, UINT id, UINT message);
    void SkinCheckBox(CMySkinCheckBox& box, UINT textId, UINT id, UINT message);

    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
    CPngButtonEx m_proxy;
    CFont m_buttonFont;
    CFont m_checkFont;
    CDlgDefaultSetting m_page;
    CTabCtlBarEx m_tabBar;
    CMySkinCheckBox m_autorunBox;
    CMySkinCheckBox m_trayBox;
    CImageList m_checkImages;
    AutorunAccess m_autorun;
    std::function<void(UINT)> m_fail;
};

} // namespace pxr9::app
