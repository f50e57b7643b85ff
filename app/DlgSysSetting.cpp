/*
 * Runs the two-tab system settings dialog, from filling its controls to storing them on OK. The
 * constructor binds the messages of the buttons and the tab bar to their handlers and installs the
 * default ways to reach the autorun entry and to report a failure. OnInitDialog creates the
 * controls, loads the current state into the check boxes and opens the first tab. The tabs share
 * one area, and ShowTab switches between them by hiding and showing controls. The boxes' choices
 * stay in the controls until OK, when Apply carries them to the desktop entry, the settings and
 * the main frame.
 */
#include "app/DlgSysSetting.h"

#include "app/DesktopIntegration.h"
#include "app/DlgMessage.h"
#include "app/MainFrame.h"
#include "app/ShellColors.h"
#include "trading/session/DlgSetWeb.h"

#include "foundation/RunLog.h"
#include "foundation/SysSetting.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/PaintDC.h"
#include "ui/ThemeSlots.h"
#include "ui/skinned/MemDCLy.h"

namespace pxr9::app {
namespace {

namespace theme = pxr9::ui::theme;

constexpr UINT kTextCaption = 15664;
constexpr UINT kTextOk = 9230;
constexpr UINT kTextCancel = 9234;
constexpr UINT kTextTabDefaults = 13282;
constexpr UINT kTextTabSystem = 13647;
constexpr UINT kTextAutorun = 13651;
constexpr UINT kTextTray = 13655;
constexpr UINT kTextProxy = 7813; // the proxy settings' caption
constexpr CSize kSize(410, 350);
constexpr int kTabBarHeight = 45;
constexpr UINT kCheckPictures = 53107;

CString LoadText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

void CreateSongFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
}

} // namespace

CDlgSysSetting::CDlgSysSetting(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    dialogTemplate.caption = LoadText(kTextCaption);
    SetDialogTemplate(dialogTemplate);
    // Only the OK and Cancel buttons and the close box end the dialog.
    SetDialogKeys(DialogKeys::Swallowed);
    // Both functions can be replaced through SetAutorunAccess; since OnInitDialog already asks
    // isOn, a replacement has to be in place before the dialog is shown.
    m_autorun.isOn = [] { return HasAutorunEntry(); };
    m_autorun.set = [](bool on) { return SetAutorunEntry(GetAppDir(), on); };
    // Flags of 0 give a box with one button and no icon, and the null handle gives it no parent.
    m_fail = [](UINT textId) { ShowMessageDlg(LoadText(textId), 0, nullptr); };
    MapMessage(WM_SYS_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{1};
    });
    // OnCancel is not overridden here, so Apply does not run. Proxy settings already saved from
    // the second tab are not taken back.
    MapMessage(WM_SYS_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    // The message only says that the selection changed; the new index is read from the bar itself.
    MapMessage(WM_SYS_TAB, [this](WPARAM, LPARAM) {
        ShowTab(m_tabBar.GetCurSel());
        return LRESULT{0};
    });
    MapMessage(WM_SYS_PROXY, [this](WPARAM, LPARAM) {
        // Every later connection of the trading session reads what the dialog saves.
        CDlgSetWeb proxy(this);
        proxy.DoModal();
        return LRESULT{0};
    });
}

BOOL CDlgSysSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadText(kTextCaption));
    // The fonts are members because the buttons, check boxes and tab bar keep pointers to them for
    // as long as they draw.
    CreateSongFont(m_buttonFont, 14);
    CreateSongFont(m_checkFont, 13);
    SkinButton(m_ok, kTextOk, IDOK, WM_SYS_OK);
    SkinButton(m_cancel, kTextCancel, IDCANCEL, WM_SYS_CANCEL);
    SkinButton(m_proxy, kTextProxy, kProxyButtonId, WM_SYS_PROXY);
    // One pair of check pictures reads on both themes.
    m_checkImages.Create(kCheckPictures, 14, 2, RGB(255, 0, 255));
    SkinCheckBox(m_autorunBox, kTextAutorun, kAutorunId, WM_USER + 550);
    SkinCheckBox(m_trayBox, kTextTray, kTrayId, WM_USER + 551);

    m_tabBar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), this, kTabBarId);
    m_tabBar.m_nSelectMessage = WM_SYS_TAB;
    m_tabBar.m_pNormalFont = &m_checkFont;
    m_tabBar.m_pSelectedFont = &m_checkFont;
    m_tabBar.m_nTabHeight = 24;
    m_tabBar.m_nTabWidth = 110;
    m_tabBar.m_crBackground = GetSlotColor(theme::kPageStripBackground);
    m_tabBar.m_crSelectedFill = GetSlotColor(theme::kCurrentPageBackground);
    m_tabBar.m_crUnderline = GetSlotColor(theme::kCurrentTabUnderline);
    // The other tab's caption is dimmed beside the current one's.
    m_tabBar.m_crText = GetSlotColor(theme::kTabText);
    m_tabBar.m_crSelectedText = GetSlotColor(theme::kCurrentTabText);
    m_tabBar.m_crLine = GetSlotColor(theme::kSeparator);
    // The order of adding fixes the indexes: the defaults become tab 0 and the system tab 1, the
    // number ShowTab tests for.
    m_tabBar.AddTab(LoadText(kTextTabDefaults));
    m_tabBar.AddTab(LoadText(kTextTabSystem));
    m_tabBar.SetCurSel(0);

    // The boxes show what is in effect. The settings file follows the desktop's autorun entry at
    // once (one removed by hand is not brought back at the next start); nothing else is written
    // before OK.
    const bool autorun = m_autorun.isOn();
    if (IsSysAutorun() != autorun)
        SetSysAutorun(autorun);
    m_autorunBox.m_bChecked = autorun ? TRUE : FALSE;
    m_trayBox.m_bChecked = IsSysAutoTray() ? TRUE : FALSE;

    CRect client;
    GetClientRect(&client);
    // The rectangle matches the one OnSize gives the page. With a client height of 350 it runs
    // from 46 to 300, which is the 350 - 96 = 254 used there, and leaves the lowest 50 for OK and
    // Cancel.
    m_page.CreatePage(this, CRect(0, kTabBarHeight + 1, client.Width(), client.Height() - 50));
    OnSize(0, client.Width(), client.Height());
    // Brings the controls into line with the first tab; until here the proxy button has not been
    // hidden.
    ShowTab(0);
    return TRUE;
}

void CDlgSysSetting::SkinButton(CPngButtonEx& button, UINT textId, UINT id, UINT message)
{
    button.Create(LoadText(textId), CRect(0, 0, 0, 0), this, id, message);
    button.m_pFont = &m_buttonFont;
    button.m_bBorder = TRUE;
    button.m_crBk = GetSlotColor(theme::kDialogBackground);
    // The pressed and disabled looks take the normal colours, so neither state changes the
    // background or the text colour.
    button.m_crPressedBk = button.m_crBk;
    button.m_crText = GetSlotColor(theme::kDialogText);
    button.m_crTextDisabled = button.m_crText;
}

void CDlgSysSetting::SkinCheckBox(CMySkinCheckBox& box, UINT textId, UINT id, UINT message)
{
    box.Create(LoadText(textId), CRect(0, 0, 0, 0), this, id, message, TRUE);
    box.m_crBk = GetSlotColor(theme::kFloatingWindowBackground);
    box.m_crText = GetSlotColor(theme::kCheckBoxText);
    box.m_pFont = &m_checkFont;
    box.m_pImageList = &m_checkImages;
    // Hidden from the start, because the system tab is not the one the dialog opens with.
    box.ShowWindow(SW_HIDE);
}

// Index 1 shows the system controls; any other index shows the defaults page. OK and Cancel belong
// to both tabs and are left alone.
void CDlgSysSetting::ShowTab(int tab)
{
    const bool system = tab == 1;
    if (m_page.GetSafeHwnd() != nullptr)
        m_page.ShowWindow(system ? SW_HIDE : SW_SHOW);
    m_autorunBox.ShowWindow(system ? SW_SHOW : SW_HIDE);
    m_trayBox.ShowWindow(system ? SW_SHOW : SW_HIDE);
    m_proxy.ShowWindow(system ? SW_SHOW : SW_HIDE);
}

void CDlgSysSetting::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can come before OnInitDialog has created the controls. The page is created
    // after the tab bar, so it has a check of its own below.
    if (m_tabBar.GetSafeHwnd() == nullptr)
        return;
    m_tabBar.MoveWindow(0, 0, cx, kTabBarHeight);
    if (m_page.GetSafeHwnd() != nullptr)
        m_page.MoveWindow(0, kTabBarHeight + 1, cx, cy - 96);
    m_autorunBox.MoveWindow(40, 85, 340, 28);
    m_trayBox.MoveWindow(40, 133, 350, 28);
    m_proxy.MoveWindow(40, 181, 160, 26);
    // The two buttons lie symmetrically about the middle: with a width of 410 they span 95 to 185
    // and 225 to 315.
    m_ok.MoveWindow(cx / 2 - 110, cy - 35, 90, 26);
    m_cancel.MoveWindow(cx / 2 + 20, cy - 35, 90, 26);
    Invalidate(FALSE);
}

void CDlgSysSetting::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, GetSlotColor(theme::kFloatingWindowBackground));
}

void CDlgSysSetting::Apply()
{
    // The page goes first, so that the frame refreshes its theme and chart mode after the page has
    // applied its choices.
    if (m_page.GetSafeHwnd() != nullptr)
        m_page.OnApply();
    // A missing parent or one of another class gives null here, and the refresh is skipped while
    // the rest is still stored.
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParent()); frame != nullptr) {
        frame->ApplyTheme();
        frame->ApplyChartMode();
    }
    const bool wanted = m_autorunBox.m_bChecked != FALSE;
    bool autorun = wanted;
    // The entry is asked again instead of relying on what the box showed at opening, and it is
    // touched only when it differs from the wish. If the user wants autorun, the entry is absent
    // and set fails, isOn is read once more and false is what gets stored.
    if (wanted != m_autorun.isOn() && !m_autorun.set(wanted)) {
        // The entry is as it was: the setting says so, and the user is told.
        autorun = m_autorun.isOn();
        WriteRunLog(1, L"CDlgSysSetting: the autorun entry could not be %s.", wanted ? L"written" : L"removed");
        // The default message box is modal, so the two settings below are stored after the user
        // has dismissed it.
        m_fail(kTextAutorunFailed);
    }
    SetSysAutorun(autorun);
    SetSysTray(m_trayBox.m_bChecked != FALSE);
}

void CDlgSysSetting::OnOK()
{
    // Runs before the base class ends the dialog, while the controls are still there to be read. A
    // failed autorun change does not keep the dialog open.
    Apply();
    CDialog::OnOK();
}

} // namespace pxr9::app
