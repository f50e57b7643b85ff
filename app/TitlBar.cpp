/*
 * Builds the title band and ties its parts to the frame. CreateBar makes the logo, the menu bar
 * and the top logo window with empty rectangles, and Layout places them then and on each size
 * change. Mouse presses on the logo are caught before dispatch and turned into frame moves or the
 * window menu, whose choice returns through OnCommand. For the top logo window the bar is also the
 * way to the trade dialog, the mini window and the advertisement pictures.
 */
#include "app/TitlBar.h"

#include "app/ShellColors.h"

#include "foundation/ClientConfig.h"
#include "foundation/ConfigLogin.h"
#include "foundation/ConfigLook.h"
#include "foundation/RunLog.h"
#include "login/AdService.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/SysCommand.h"
#include "platform/gui/SystemMenu.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"

#include <utility>

namespace pxr9::app {
namespace {

constexpr UINT kTitleBarId = 0xE800;
constexpr UINT kLogoId = 0;
constexpr UINT kMenuBarId = 2;
constexpr int kLogoX = 5;
constexpr int kLogoY = 2;
// WM_SYSCOMMAND values carry these bits; the window menu's items are such commands.
constexpr UINT kSystemCommandMask = 0xF000;
// The window menu's items in the interface language.
constexpr std::pair<WPARAM, UINT> kSystemMenuTexts[] = {
    {SC_RESTORE, 90741}, {SC_MINIMIZE, 90742}, {SC_MAXIMIZE, 90743}, {SC_CLOSE, 90744}};

// The logo picture of the kind (4 dark, 5 light), else the company's default file.
CString LogoPath(int kind, const wchar_t* defaultFile)
{
    // A configured path wins as it stands; the company's img folder is used only when the setting
    // is empty.
    const CString configured = CClientConfig::GetInstance()->GetClientPicPath(kind);
    return configured.IsEmpty() ? pxr9::foundation::CurrentLogin().GetCompanyPath() + L"img/" + defaultFile
                                : configured;
}

} // namespace

void CTitleLogo::ReloadImages()
{
    // Dropping both pictures first makes sure that a file that cannot be loaded does not leave the
    // previous logo on show.
    m_darkLogo.reset();
    m_lightLogo.reset();
    LoadImageFromFile(LogoPath(4, L"main-logo.png"), m_darkLogo);
    LoadImageFromFile(LogoPath(5, L"main-logo-white.png"), m_lightLogo);
    // The pictures may be loaded before the window exists; then there is nothing to repaint.
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CTitleLogo::OnPaint()
{
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDc, client);
    // The fill has to cover the whole client area, because OnEraseBkgnd reports the background as
    // done without painting it.
    dc.FillSolidRect(&client, GetShellColor(ShellColor::TitleBar));
    // Both pictures stay loaded, so a change of style needs a repaint only and no file access.
    CBitmap* logo = pxr9::foundation::CurrentLook().IsWhiteStyle() ? m_lightLogo.get() : m_darkLogo.get();
    DrawPngImage(&dc, logo, kLogoX, kLogoY);
}

CTitlBar::CTitlBar() = default;
CTitlBar::~CTitlBar() = default;

BOOL CTitlBar::CreateBar(CWnd* frame)
{
    if (!Create(nullptr, L"TitleBar", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, kHeight), frame,
                kTitleBarId))
        return FALSE;
    if (!m_logo.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kLogoId))
        return FALSE;
    m_logo.ReloadImages();
    if (!m_menuBar.CreateBar(this, frame, kMenuBarId))
        return FALSE;
    // The top logo window keeps its link to the bar through ITopLogoPeers; the bar owns it, so it
    // goes when the bar goes.
    m_topLogo = std::make_unique<CTopLogoWnd>(*this);
    if (!m_topLogo->Create(CRect(0, 0, 0, 0), this))
        return FALSE;
    // The top strip's advertisement is ready once a pass of the advertisement service has ended.
    MapMessage(WM_AD_READY, [this](WPARAM slot, LPARAM) -> LRESULT {
        // Reports for other slots end here too, without effect. The handler is mapped after
        // m_topLogo is made, so the pointer is set when a report comes.
        if (slot == static_cast<WPARAM>(login::kAdToolbarSlot))
            m_topLogo->LoadBanner();
        return 0;
    });
    // This comes last because the menu's width decides where the top logo window starts.
    Layout();
    return TRUE;
}

void CTitlBar::StartAdvertisements()
{
    const bool enabled = login::IsAdLoginEnable();
    WriteRunLog(1, L"Advertisements are %s.", enabled ? L"on" : L"off");
    // The service gets this window's handle for its reports, so CreateBar must have succeeded
    // before.
    if (enabled)
        login::CAdService::GetInstance()->Start(GetSafeHwnd(), login::AdSettings::FromConfig());
}

void CTitlBar::Layout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_logoRect = client;
    m_logoRect.right = client.left + kLogoWidth;
    // With a client width of 1000 and a menu width of 400 the logo takes 0 to 220, the menu 220 to
    // 622 and the top logo window 622 to 1000.
    m_menuRect = CRect(client.left + kLogoWidth, client.top, client.left + kLogoWidth + m_menuBar.GetMenuWidth() + 2,
                       client.bottom);
    m_topLogoRect = client;
    m_topLogoRect.left = m_menuRect.right;
    // The spot has no window of its own: it lies inside the logo, and PreTranslateMessage tests
    // the cursor against it.
    m_systemMenuRect = CRect(client.left + 3, client.top, client.left + 19, client.bottom);
    m_logo.MoveWindow(&m_logoRect);
    if (m_menuBar.GetSafeHwnd() != nullptr) {
        CRect bar = m_menuRect;
        // Only the menu window is shortened, m_menuRect keeps the full height: in a band of 32
        // pixels the window runs from 4 to 28.
        bar.DeflateRect(0, 4);
        m_menuBar.MoveWindow(&bar);
    }
    // Layout can be reached through OnSize before CreateBar has made this window, hence both
    // tests.
    if (m_topLogo && m_topLogo->GetSafeHwnd() != nullptr)
        m_topLogo->MoveWindow(&m_topLogoRect);
}

void CTitlBar::ApplyTheme(int theme)
{
    if (m_topLogo && m_topLogo->GetSafeHwnd() != nullptr)
        m_topLogo->SetSkin(theme);
    Invalidate(FALSE);
    // The bar clips its children out of its own painting, so each child needs its own repaint.
    m_logo.Invalidate(FALSE);
    m_menuBar.Invalidate(FALSE);
}

void CTitlBar::FollowFrameState()
{
    if (m_topLogo && m_topLogo->GetSafeHwnd() != nullptr)
        m_topLogo->FollowFrameState();
}

void CTitlBar::OnPaint()
{
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    paintDc.FillSolidRect(&client, GetShellColor(ShellColor::TitleBar));
}

void CTitlBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

BOOL CTitlBar::PreTranslateMessage(MSG* pMsg)
{
    // Messages for child windows pass through here before they are dispatched, which lets the bar
    // act on clicks that belong to the logo. They still go on to the base class afterwards.
    const bool onLogo = pMsg->hwnd == m_logo.GetSafeHwnd();
    CPoint screen;
    GetCursorPos(&screen);
    CPoint point = screen;
    // The layout rectangles are in the bar's client coordinates, not the logo's, so the cursor is
    // converted for the bar.
    ScreenToClient(&point);
    const bool onSystemMenu = onLogo && m_systemMenuRect.PtInRect(point);
    // A press on the logo drags the frame; a double click maximises or restores it. The system-menu
    // spot opens the window menu when the press that began there ends there.
    if (onLogo && pMsg->message == WM_LBUTTONDBLCLK) {
        if (m_topLogo && m_topLogo->GetSafeHwnd() != nullptr)
            m_topLogo->PostMessage(WM_CAPTION_DBLCLK);
    } else if (onSystemMenu && pMsg->message == WM_LBUTTONDOWN) {
        // This branch must stand before the general logo press, which would otherwise start a drag
        // from the spot.
        m_systemMenuPressed = true;
    } else if (onLogo && pMsg->message == WM_LBUTTONDOWN) {
        // A press reported on the caption makes the frame's default handling start the move; that
        // message carries screen coordinates.
        if (CWnd* frame = GetParent(); frame != nullptr)
            frame->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), MAKELPARAM(screen.x, screen.y));
    } else if (pMsg->message == WM_LBUTTONUP && std::exchange(m_systemMenuPressed, false) && onSystemMenu) {
        // The exchange stands before the position test so that any release clears the mark: a
        // press on the spot that is released elsewhere opens nothing, and neither does a later
        // release on the spot.
        ShowSystemMenu(screen);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CTitlBar::ShowSystemMenu(CPoint screen)
{
    CWnd* frame = GetParent();
    CMenu* menu = frame != nullptr ? pxr9::gui::GetSystemMenu(*frame) : nullptr;
    if (menu == nullptr)
        return;
    for (const auto& [command, textId] : kSystemMenuTexts) {
        // ModifyMenu replaces the item's flags, so the greyed state is read first and carried
        // over; without it a disabled command would look available.
        const UINT state = menu->GetMenuState(static_cast<UINT>(command), MF_BYCOMMAND);
        menu->ModifyMenu(static_cast<UINT>(command), MF_BYCOMMAND | MF_STRING | (state & MF_GRAYED),
                         static_cast<UINT_PTR>(command), LoadLangText(textId));
    }
    // The bar is the menu's owner, so the choice arrives in its own OnCommand and not at the
    // frame.
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CTitlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The window menu's ids have all four top bits set: SC_CLOSE, 0xF060, gives 0xF000 and
    // matches, while a small id such as 2 gives 0 and goes to the base class only.
    if ((LOWORD(wParam) & kSystemCommandMask) == kSystemCommandMask) {
        if (CWnd* frame = GetParent(); frame != nullptr) {
            // Posting lets this command finish before the frame acts on the choice, which may be
            // to close.
            frame->PostMessage(WM_SYSCOMMAND, wParam, lParam);
            frame->SetActiveWindow();
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CTitlBar::PaintTitleBackground(CDC& dc, const RECT& client)
{
    dc.FillSolidRect(&client, GetShellColor(ShellColor::TitleBar));
}

void CTitlBar::ShowMiniMode()
{
    if (pxr9::trading::session::IMiniModeWindow* miniMode = GetMiniModeWindow(); miniMode != nullptr)
        miniMode->ShowMiniWindow(1);
}

void CTitlBar::ShowPositionsPanel()
{
    // Without a trade dialog that has a window the request is dropped silently; the two account
    // switches below keep the same rule.
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->ShowIndentPanel();
}

void CTitlBar::SwitchDemoToReal()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->RealDemo().SwitchDemoToReal();
}

void CTitlBar::SwitchRealToDemo()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->RealDemo().SwitchRealToDemo();
}

bool CTitlBar::DownloadAdPicture(int position, bool demo, CString& text, CString& link, CString& pictureFile)
{
    const std::optional<login::AdPicture> picture =
        login::CAdService::GetInstance()->GetAdPicture(position, demo ? login::kAdSimulation : login::kAdReal);
    // The three output strings are written only on success, so after false they hold what the
    // caller put in.
    if (!picture)
        return false;
    text = CString(picture->title);
    link = CString(picture->link);
    pictureFile = picture->file;
    return true;
}

} // namespace pxr9::app
