/*
 * Builds the settings window and moves values between its two pages and the m_tradeSettings of
 * CTradeData. ShowStoredValues copies the store into the pages; OnConfirm reads them back, runs
 * its checks, writes, saves and then tells the other windows. The tab bar and buttons reach these
 * methods through messages that the constructor maps before a window exists. The window is hidden
 * rather than destroyed between uses, so ShowCentred has to refresh the pages each time.
 */
#include "orders/DlgTradeSetting.h"

#include "orders/TradeSettingPaint.h"
#include "orders/TradeSettingRules.h"

#include "foundation/ColorManager.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/TradeData.h"
#include "trading/session/DlgTradeMZSM.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PublicDraw.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeSkin.h"

namespace {

constexpr UINT kCaptionText = 12914;
constexpr UINT kTradePageText = 11289;
constexpr UINT kLotsPageText = 11297;
constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kRestoreText = 96307;
constexpr int kButtonSkinCode = 90;
constexpr int kButtonSkinEdge = 35;
// The pages and the tab bar sit below the skinned caption band.
constexpr int kCaptionBand = 20;
constexpr int kTabHeight = 28;
constexpr CSize kButtonSize{90, 28};

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace

CDlgTradeSetting::CDlgTradeSetting() : IBaseSkinDialog(kTemplateId)
{
    DialogTemplate layout;
    layout.size = kSize;
    layout.caption = L"交易设置";
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    MapButtonMessages();
}

CDlgTradeSetting::~CDlgTradeSetting()
{
    // Destroyed in this destructor's body, while the pages, buttons and handlers are still alive
    // to receive the closing messages.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CDlgTradeSetting::MapButtonMessages()
{
    const auto map = [this](UINT message, auto action) {
        // The action is captured by value because the mapped handler outlives this function's
        // locals.
        MapMessage(message, [action](WPARAM wParam, LPARAM) {
            action(wParam);
            return LRESULT{0};
        });
    };
    // Tab indexes start at 0 and pages at 1, so tab 1 opens page 2.
    map(WM_SETTING_TAB, [this](WPARAM tab) { ShowPage(static_cast<int>(tab) + 1); });
    map(WM_SETTING_PAGE1, [this](WPARAM) { ShowPage(1); });
    map(WM_SETTING_PAGE2, [this](WPARAM) { ShowPage(2); });
    map(WM_SETTING_OK, [this](WPARAM) { OnConfirm(); });
    map(WM_SETTING_CANCEL, [this](WPARAM) { OnDiscard(); });
    map(WM_SETTING_RESTORE, [this](WPARAM) { OnRestoreDefaults(); });
    // Answered with 0 and otherwise ignored.
    map(WM_USER + 1, [](WPARAM) {});
}

BOOL CDlgTradeSetting::CreateHidden(CWnd* parent)
{
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

// The child windows are created first, since the skin, layout, values and page choice that follow
// act on them. The rectangles given at creation are provisional; LayoutItems sets the real ones.
BOOL CDlgTradeSetting::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    m_tabBar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 44, 30), this, kTabBarId);
    m_tabBar.m_nSelectMessage = WM_SETTING_TAB;
    m_tabBar.m_nTabHeight = 30;
    // The order of these two calls fixes index 0 for page 1 and index 1 for page 2. ShowPage and
    // ApplyLanguage depend on it.
    m_tabBar.AddTab(LoadLangText(kTradePageText));
    m_tabBar.AddTab(LoadLangText(kLotsPageText));
    MakeButton(m_ok, LoadLangText(kOkText), kOkId, WM_SETTING_OK);
    MakeButton(m_cancel, LoadLangText(kCancelText), kCancelId, WM_SETTING_CANCEL);
    MakeButton(m_restore, LoadLangText(kRestoreText), kRestoreId, WM_SETTING_RESTORE);
    m_page1.CreatePage(this);
    m_page2.CreatePage(this);
    ApplySkin();
    SetWindowPos(nullptr, 0, 0, kSize.cx, kSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly as well as from OnSize, because no size message comes if the window already
    // has this size.
    LayoutItems();
    ShowStoredValues();
    ShowPage(1);
    CenterWindow();
    SetWindowText(LoadLangText(kCaptionText));
    return TRUE;
}

void CDlgTradeSetting::MakeButton(CSkinButton& button, const CString& caption, UINT id, UINT message)
{
    button.Create(caption, CRect(CPoint(0, 0), kButtonSize), this, id, message);
    button.m_pFont = CPublicDraw::GetInstance()->GetTextFont(0);
}

BOOL CDlgTradeSetting::PreTranslateMessage(MSG* pMsg)
{
    // Enter is swallowed as key down, key up and character, so it can neither confirm the window
    // nor press a focused button.
    const bool keyMessage = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR;
    if (keyMessage && pMsg->wParam == VK_RETURN)
        return TRUE;
    return IBaseSkinDialog::PreTranslateMessage(pMsg);
}

void CDlgTradeSetting::ShowCentred()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // The presets are filled before the stored values are set, so the stored lots have the last
    // word over anything the filling does to the field.
    m_page2.FillLotPresets();
    ShowStoredValues();
    ShowPage(1);
    CenterWindow();
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CDlgTradeSetting::ShowStoredValues()
{
    const TradeSettings& stored = CTradeData::GetInstance()->m_tradeSettings;
    m_page1.SetValues({stored.tradeMode, stored.closeMode});
    m_page2.SetValues({stored.constVolumeOn, stored.constVolume});
}

// Everything that can stop OK comes before the first write to the store. Lots that cannot be read
// or a declined statement leave the settings as they were and the window open with the trader's
// input.
void CDlgTradeSetting::OnConfirm()
{
    const std::optional<CDlgTradeSetting2::Values> lots = m_page2.GetValues();
    if (!lots)
        return;
    CTradeData& store = *CTradeData::GetInstance();
    const CDlgTradeSetting1::Values modes = m_page1.GetValues(store.m_tradeSettings.closeMode);
    // Must run before the assignments below, as it compares the new modes with those still stored.
    // A closeMode of 1 is passed on as the quick close.
    if (pxr9::orders::NeedsRiskStatement(store.m_tradeSettings, modes.tradeMode, modes.closeMode == 1)) {
        CDlgTradeMZSM statement;
        if (statement.DoModal() != IDOK)
            return;
    }
    // A reference into the store: the assignments change the live settings, and SaveTradeSetting
    // then saves the four new values together.
    TradeSettings& settings = store.m_tradeSettings;
    settings.constVolumeOn = lots->fixedLots;
    settings.constVolume = lots->lots;
    settings.closeMode = modes.closeMode;
    settings.tradeMode = modes.tradeMode;
    store.SaveTradeSetting();
    // The default lots are derived from the settings, so this follows the assignments. The second
    // page is then filled again and shows the stored values.
    pxr9::orders::ApplyDefaultLots(store);
    m_page2.FillLotPresets();
    m_page2.SetValues({settings.constVolumeOn, settings.constVolume});
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
    // Calling an empty std::function throws, and the handler is optional.
    if (m_onSaved)
        m_onSaved();
    ShowWindow(SW_HIDE);
}

void CDlgTradeSetting::OnDiscard()
{
    ShowStoredValues();
    ShowWindow(SW_HIDE);
}

void CDlgTradeSetting::OnRestoreDefaults()
{
    if (m_currentPage == 1)
        m_page1.SetValues({kDefaultTradeSettings.tradeMode, kDefaultTradeSettings.closeMode});
    else
        m_page2.SetValues({kDefaultTradeSettings.constVolumeOn, kDefaultTradeSettings.constVolume});
}

// Only hides the window. Saving goes through WM_SETTING_OK to OnConfirm, so this path stores
// nothing.
void CDlgTradeSetting::OnOK()
{
    ShowWindow(SW_HIDE);
}

void CDlgTradeSetting::ShowPage(int page)
{
    // Any number other than 2 selects page 1. The choice is recorded even before the pages have
    // windows.
    m_currentPage = page == 2 ? 2 : 1;
    if (m_page1.GetSafeHwnd() == nullptr)
        return;
    m_page1.ShowWindow(m_currentPage == 1 ? SW_SHOW : SW_HIDE);
    m_page2.ShowWindow(m_currentPage == 2 ? SW_SHOW : SW_HIDE);
    // The tab is moved only if it differs, so a page change that came from the tab bar does not
    // select the same tab again.
    if (m_tabBar.GetCurSel() != m_currentPage - 1)
        m_tabBar.SetCurSel(m_currentPage - 1);
    (m_currentPage == 1 ? static_cast<CWnd&>(m_page1) : m_page2).Invalidate(FALSE);
}

// Captions handed over at creation have to be set again in the new language; the pages are only
// asked to repaint.
void CDlgTradeSetting::ApplyLanguage()
{
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText(LoadLangText(kCaptionText));
    m_tabBar.SetTabText(0, LoadLangText(kTradePageText));
    m_tabBar.SetTabText(1, LoadLangText(kLotsPageText));
    m_ok.SetWindowText(LoadLangText(kOkText));
    m_cancel.SetWindowText(LoadLangText(kCancelText));
    m_restore.SetWindowText(LoadLangText(kRestoreText));
    Invalidate(FALSE);
    m_page1.Invalidate(FALSE);
    m_page2.Invalidate(FALSE);
}

// Can run before the windows exist: the colours are stored in the controls, and the handle checks
// skip the repaint.
void CDlgTradeSetting::ApplySkin()
{
    using namespace pxr9::ui::theme;
    m_tabBar.m_nStyle = CTabCtlBarEx::kStyleUnderline;
    m_tabBar.m_crBackground = Slot(kPageStripBackground);
    m_tabBar.m_crText = Slot(kPageCaption);
    m_tabBar.m_crSelectedText = Slot(kCurrentPageCaption);
    m_tabBar.m_crUnderline = Slot(kCurrentPageCaption);
    m_tabBar.m_crSelectedFill = Slot(kCurrentPageBackground);
    m_tabBar.m_crLine = Slot(kSeparator);
    // The shared button picture is drawn for the dark theme; the light theme's buttons are flat.
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    auto* skin = static_cast<CBitmap*>(CPublicDraw::GetInstance()->GetSkinObject(kButtonSkinCode));
    for (CSkinButton* button : {&m_ok, &m_cancel, &m_restore}) {
        // The restore button has no picture in either theme, which sets it apart from OK and
        // Cancel.
        const bool pictured = !light && button != &m_restore;
        button->SetBkBmp(pictured ? skin : nullptr, kButtonSkinEdge, kButtonSkinEdge, TRUE);
        button->m_crBk = Slot(kPageStripBackground);
        button->m_crText = pxr9::orders::SettingText();
        if (button->GetSafeHwnd() != nullptr)
            button->Invalidate(FALSE);
    }
    m_page1.ApplySkin();
    m_page2.ApplySkin();
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CDlgTradeSetting::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    LayoutItems();
}

void CDlgTradeSetting::LayoutItems()
{
    // Size messages can arrive during creation, before there is a tab bar to place.
    if (m_tabBar.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    m_tabBar.MoveWindow(1, kCaptionBand, w - 2, kTabHeight);
    for (CWnd* page : {static_cast<CWnd*>(&m_page1), static_cast<CWnd*>(&m_page2)}) {
        // The page starts below the tab bar and ends 80 pixels above the bottom. For a client
        // height of 400 it starts at 48 and is 272 high, so it ends at 320, just above the restore
        // button at 322.
        if (page->GetSafeHwnd() != nullptr)
            page->MoveWindow(1, kCaptionBand + kTabHeight, w - 2, h - 108 - kCaptionBand);
    }
    m_restore.MoveWindow(w - 105, h - 78, kButtonSize.cx, kButtonSize.cy);
    // OK and Cancel keep a fixed distance of 170 and move with the width. At 800 wide, OK starts
    // at 226 and Cancel at 396, which leaves 80 between them.
    const int okLeft = w / 3 - 40;
    m_ok.MoveWindow(okLeft, h - 38, kButtonSize.cx, kButtonSize.cy);
    m_cancel.MoveWindow(okLeft + 170, h - 38, kButtonSize.cx, kButtonSize.cy);
}

void CDlgTradeSetting::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDC and therefore destroyed before it, while the DC it was built on still
    // exists.
    CMemDCLy dc(&paintDC, client);
    DrawSkinFrame(this, &dc, pxr9::orders::SettingBackground(), FALSE);
}
