#pragma once
// CDlgTradeSetting: the trade settings window: a tab bar over two pages (trade and close mode;
// the lots new orders start with) and OK, Cancel and "restore defaults". The pages edit copies of
// the trade store's settings (TradeSetting.ini of the account); only OK stores and saves them, and
// a newly chosen one-click or double-click trade mode or the quick close asks for the trader's
// agreement to the statement of risk first. Nothing else of the terminal needs the window: the
// settings themselves are loaded at each trade login by the trading session.
//
// The trade windows object (tradelists/TradeListWindows) creates it hidden with the trading
// dialog's windows; the main frame's trade-settings command shows it. UI thread only.

#include "orders/DlgTradeSetting1.h"
#include "orders/DlgTradeSetting2.h"

#include "outside/plinthkit/SkinButton.h"
#include "ui/BaseSkinDialog.h"
#include "ui/TabCtlBarEx.h"

#include <functional>

class CDlgTradeSetting final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 1701;
    static constexpr UINT kTabBarId = 12001;
    static constexpr UINT kOkId = 4058;
    static constexpr UINT kCancelId = 4059;
    static constexpr UINT kRestoreId = 4060;
    // Posted to the window: by the tab bar (wParam the tab index), to show page 1 or 2, and by the
    // OK, Cancel and restore-defaults buttons (wParam the button id).
    static constexpr UINT WM_SETTING_TAB = WM_USER + 2;
    static constexpr UINT WM_SETTING_OK = WM_USER + 111;
    static constexpr UINT WM_SETTING_CANCEL = WM_USER + 112;
    static constexpr UINT WM_SETTING_PAGE1 = WM_USER + 113;
    static constexpr UINT WM_SETTING_PAGE2 = WM_USER + 114;
    static constexpr UINT WM_SETTING_RESTORE = WM_USER + 115;
    static constexpr CSize kSize{800, 400};

    CDlgTradeSetting();
    ~CDlgTradeSetting() override;
    CDlgTradeSetting(const CDlgTradeSetting&) = delete;
    CDlgTradeSetting& operator=(const CDlgTradeSetting&) = delete;

    BOOL CreateHidden(CWnd* parent);
    // Fills the lot presets, shows the stored settings on page 1, centres, shows and raises.
    void ShowCentred();
    // The pages show the store's settings (after a login or an account switch).
    void ShowStoredValues();

    // OK: the pages' choices are stored and saved (see the header comment); then the saved handler
    // is told.
    void OnConfirm();
    // Called after OK has stored and saved the settings, for the windows that show them.
    void SetSavedHandler(std::function<void()> handler) { m_onSaved = std::move(handler); }
    // Cancel: the pages show the stored settings again; the window hides.
    void OnDiscard();
    // The current page shows the defaults; nothing is stored before OK.
    void OnRestoreDefaults();
    void ShowPage(int page);
    [[nodiscard]] int GetCurrentPage() const { return m_currentPage; }

    void ApplyLanguage();
    void ApplySkin();

    [[nodiscard]] CDlgTradeSetting1& Page1() { return m_page1; }
    [[nodiscard]] CDlgTradeSetting2& Page2() { return m_page2; }
    [[nodiscard]] CTabCtlBarEx& TabBar() { return m_tabBar; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnOK() override;
    void OnCancel() override { OnDiscard(); }

private:
    void MapButtonMessages();
    void LayoutItems();
    void MakeButton(CSkinButton& button, const CString& caption, UINT id, UINT message);

    CTabCtlBarEx m_tabBar;
    CDlgTradeSetting1 m_page1;
    CDlgTradeSetting2 m_page2;
    int m_currentPage = 1;
    CSkinButton m_ok;
    CSkinButton m_cancel;
    CSkinButton m_restore;
    std::function<void()> m_onSaved;
};
