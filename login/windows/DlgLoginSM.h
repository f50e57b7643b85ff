#pragma once
// CDlgLoginSM: the login disclaimer. A frameless window, dragged from anywhere, that shows the
// broker's risk disclaimer page (in the user's language and skin) with Agree and Disagree buttons
// and a "do not show again" box. Agreeing stores the box for the account and asks the shell to
// show the main window (the disclaimer hides once it did); disagreeing asks the main window to
// close. It is created once and shown after each login that needs it (ShowAfterLogin). UI thread.

#include "platform/browser/Explorer.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "ui/MySkinCheckBox.h"
#include "ui/PngButtonEx.h"

#include <functional>

namespace pxr9::login {

// What agreeing and disagreeing ask of the application shell.
struct DisclaimerShell
{
    // Shows the main window after the login; false when it could not.
    std::function<bool()> showMainFrameAfterLogin;
    // Sends the main window its close request.
    std::function<void()> closeMainWindow;
};

class CDlgLoginSM final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 232;
    static constexpr UINT kPageId = 2010;
    static constexpr UINT kHiddenPageId = 2011;
    static constexpr UINT WM_AGREE_CLICK = WM_USER + 501;
    static constexpr UINT WM_DISAGREE_CLICK = WM_USER + 502;
    static constexpr UINT WM_NOT_SHOW_AGAIN_CLICK = WM_USER + 707;

    explicit CDlgLoginSM(DisclaimerShell shell);

    // Creates the hidden window (modeless).
    BOOL CreateModeless(CWnd* pOwner = nullptr);
    // The entry point after a login: the current skin, then shown centred in front.
    void ShowAfterLogin();

    BOOL OnInitDialog() override;
    void ApplySkin();
    void ShowDisclaimerPage();
    void OnAgree();

    [[nodiscard]] CExplorer& Page() { return m_page; }
    [[nodiscard]] CMySkinCheckBox& NotShowAgainBox() { return m_notShowAgain; }
    [[nodiscard]] CPngButtonEx& AgreeButton() { return m_agreeButton; }
    [[nodiscard]] CPngButtonEx& DisagreeButton() { return m_disagreeButton; }

protected:
    void OnCancel() override;
    void OnOK() override { OnAgree(); }
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The buttons, the check box and the caption in the current language.
    void ApplyTexts();
    void LoadBackground();
    void LoadCheckImages();
    void Layout(int width, int height);

    DisclaimerShell m_shell;
    CExplorer m_page;
    CExplorer m_hiddenPage;
    CPngButtonEx m_agreeButton;
    CPngButtonEx m_disagreeButton;
    CMySkinCheckBox m_notShowAgain;
    CBitmap m_background;
    CImageList m_checkImages; // unchecked, checked
    CFont m_checkFont;
    CFont m_buttonFont;
    CFont m_titleFont;
};

} // namespace pxr9::login
