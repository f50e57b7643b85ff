#pragma once
// CLoginDlg: the trading module's own login popup. It holds the account and password the trade
// channel logs in with, a status line and a countdown. While the module is hosted by the terminal
// the popup stays hidden and everything it would show reaches the login window through
// CAppMessenger: the status texts (wParam 0 or 1 with a text) and the login-state codes (wParam 3;
// wParam 2 for the logged-in state). When the module runs without the terminal's login window the
// popup is what the user sees: a painted, colour-keyed (magenta is transparent) topmost window
// that can be dragged by any free spot, with the account and password boxes, login and cancel
// buttons, three language links, a text link and the proxy settings link. UI thread.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "trading/session/LoginPopup.h"
#include "ui/skinned/ButtonEx.h"

#include <array>
#include <functional>

class CLoginDlg final : public CDialog, public pxr9::trading::session::ILoginPopup
{
public:
    static constexpr UINT kTemplateId = 1437;
    static constexpr int kAccountBoxId = 1300;
    static constexpr int kPasswordBoxId = 1301;
    static constexpr int kLoginButtonId = 1521;
    static constexpr int kCancelButtonId = 1522;
    static constexpr int kPasswordLimit = 16;
    static constexpr UINT kBackgroundBitmap = 1438;
    static constexpr UINT kCancelBitmap = 1439;
    static constexpr UINT kLoginBitmap = 1440;
    // The window is transparent where its background is this colour.
    static constexpr COLORREF kColourKey = RGB(255, 0, 255);
    // The size when the background picture is missing.
    static constexpr int kDefaultWidth = 443;
    static constexpr int kDefaultHeight = 212;

    // The links: 0 to 2 the languages (simplified Chinese, traditional Chinese, English), 3 a
    // text that does nothing, 4 the proxy settings.
    static constexpr int kLinkCount = 5;
    static constexpr int kProxyLink = 4;
    static constexpr int kNoLink = -1;

    CLoginDlg();
    ~CLoginDlg() override;

    // The main trading dialog the popup's buttons talk to.
    void SetTradeDialog(HWND dialog) { m_tradeDialog = dialog; }
    // What the proxy link opens (the modal proxy settings dialog by default).
    void SetProxyEditor(std::function<void()> editor) { m_editProxy = std::move(editor); }

    // ILoginPopup
    [[nodiscard]] CString GetAccount() const override;
    [[nodiscard]] CString GetPassword() const override;
    void SetAccount(const CString& account) override;
    void SetPassword(const CString& password) override;
    void SetStatusText(const CString& text, int flag) override;
    void RelayLoginState(int code) override;
    void StartCountdown(int seconds, UINT periodMs) override;
    void StopCountdown() override;

    [[nodiscard]] const CString& GetStatusText() const { return m_statusText; }
    [[nodiscard]] int GetCountdown() const { return m_countdown; }
    [[nodiscard]] bool IsConnecting() const { return m_connecting; }
    [[nodiscard]] bool AreInputsEnabled() const { return m_inputsEnabled; }
    [[nodiscard]] bool HasAccountList() const;
    [[nodiscard]] int HoverLink() const { return m_hoverLink; }
    [[nodiscard]] static CRect LinkRect(int link);
    [[nodiscard]] const CButtonEx& LoginButton() const { return m_loginButton; }
    [[nodiscard]] const CButtonEx& CancelButton() const { return m_cancelButton; }
    // The focus goes to the password when the account list offers accounts, else to the account.
    void FocusFirstInput();

    // The login button (and Enter) and the cancel button.
    void OnLoginClicked();
    void OnCancelClicked();
    // A click on a link: a language, the proxy settings, or nothing.
    void OnLinkClicked(int link);

    BOOL OnInitDialog() override;
    // The buttons' faces send nothing of their own: a press and release over one of them is its
    // click, which the popup posts to itself.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    void EnableInputs(bool enable);
    void CreateButtons();
    void RefreshTexts();
    void LayoutControls();
    void SetHoverLink(int link);
    [[nodiscard]] static int LinkAt(const CPoint& point);
    [[nodiscard]] static CString LinkText(int link);

    CComboBox m_accountBox;
    CEdit m_passwordBox;
    CButtonEx m_loginButton;
    CButtonEx m_cancelButton;
    HWND m_pressedButton = nullptr; // the button the left mouse button went down on
    CBitmap m_background;
    CBitmap m_loginSkin;
    CBitmap m_cancelSkin;
    CFont m_textFont; // 10 points: labels, links, status
    CFont m_boldFont; // 13 pixels bold: the title
    std::function<void()> m_editProxy;
    CString m_account; // mirrors the boxes while they have no window
    CString m_password;
    CString m_statusText;
    HWND m_tradeDialog = nullptr;
    int m_countdown = 0;
    int m_hoverLink = kNoLink;
    bool m_connecting = false;
    bool m_inputsEnabled = true;
};
