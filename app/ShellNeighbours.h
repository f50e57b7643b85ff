#pragma once
// What the trading session and the formula library ask of the application shell, answered by the
// shell's windows that exist: the relogin offer and the close go to the main frame, messages show
// in the terminal's message dialog, the logo pictures reload in the title bar, trade messages show in
// the status bar, the toolbar rebuilds its buttons, a symbol shown in the views reaches the main
// view's panes, the positions panel's requests go to the main view's dock site, the mini-mode calls
// go to the trading module's mini-mode window when it exists. UI thread only.

#include "formula/FormulaLibrary.h"
#include "trading/session/ShellLink.h"

namespace pxr9::login {
class IWebSession;
}

namespace pxr9::app {

class CMainFrame;

class ShellNeighbours final : public pxr9::trading::session::IShellLink, public pxr9::formula::FormulaLibraryHost
{
public:
    // The frame may be set later (null: no main frame yet).
    void SetMainFrame(CMainFrame* frame) { m_frame = frame; }
    // The program's web session (null: none).
    void SetWebSession(pxr9::login::IWebSession* session) { m_webSession = session; }

    // IShellLink
    void RequestReLogin(const CString& text) override;
    int ShowMessageDlg(const CString& text) override;
    int AskMessageDlg(const CString& text) override;
    int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags) override;
    void ShowTradePane(int command, HWND panel) override;
    void ClearStatusTradeTexts() override;
    void RepaintStatusBar() override;
    void ShowTradeMessage(const TradeMsgInfo& message) override;
    void ReloadLogo(const CString& companyId) override;
    void RebuildToolbar() override;
    void RefreshToolbarAfterLogin() override;
    void ReloadUserModes() override;
    void RefreshAfterAccountSwitch() override;
    void SaveUserSession() override;
    void LoadUserPages() override;
    void EndWebSession() override;
    void OpenWebSession() override;
    void NotifyMiniMode(int kind, bool switched) override;
    void RefreshMiniModeSkin() override;
    // The trade data changed: the main view's price-dependent panes and the status bar's trade
    // message refresh.
    void RefreshViews() override;
    void NotifyPanesConfigChanged() override;
    void ShowSymbolInViews(int codeId, int value) override;
    [[nodiscard]] int DockMode() const override;
    [[nodiscard]] bool HasMainFrame() const override { return m_frame != nullptr; }
    void ApplyTopMost(bool on) override;
    void SetSpeedTestDemo(bool demo) override {}
    void CloseMainWindow() override;

    // FormulaLibraryHost
    CString GetUserName() override;
    int GetLanguageId() override;
    void ShowMessage(const CString& text) override;
    bool ConfirmReplace(const CString& question) override;
    pxr9::formula::OverwriteChoice AskOverwrite(const CString& formulaName) override;
    void WriteDebugText(const CString& text) override;
    std::vector<int> StoredPeriodOrder() override;

private:
    CMainFrame* m_frame = nullptr;
    pxr9::login::IWebSession* m_webSession = nullptr;
};

} // namespace pxr9::app
