/*
 * Runs the strip that stands in for the main window's caption: its buttons, the real/demo switch
 * and the advertisement banner. Each button sends its own message to the strip, where the handlers
 * mapped in Create act on the top-level frame, the shared state or the peers. The rectangles come
 * from TopLogoLayout and depend on the width of the switch's text, so a language or size change
 * leads back to Layout. Presses outside the caption buttons and the linked banner are turned into
 * caption drags of the frame before normal dispatch. Theme and frame state together choose the
 * pictures.
 */
#include "trading/session/TopLogoWnd.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "foundation/ReadableColour.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"

#include <algorithm>
#include <cstdio>

using pxr9::trading::TopLogoLayout;

namespace {

constexpr UINT kStripId = 1;
constexpr int kPngStates = 3;
constexpr int kTitleColorSlot = 6; // the title bar's colour of the theme table
// The switch's text colours keep their hue but are darkened to read on the blue face (the grey
// of the dark theme gave 1.4:1, the light theme's 2.7:1).
constexpr COLORREF kSwitchFace = 0xCC9D5A;
// A COLORREF keeps blue in the high byte and red in the low one, so the face 0xCC9D5A is red 90,
// green 157, blue 204. Both text colours pass through ReadableOn against that face before use.
constexpr COLORREF kSwitchTextLight = 0x59514B;
constexpr COLORREF kSwitchTextDark = 0xB2B2B2;
// The button names the environment in use, while its menu uses the other of these two texts to
// name the one to switch to.
constexpr UINT kLiveAccountText = 7222;
constexpr UINT kDemoAccountText = 7226;
constexpr int kBannerWidth = 210;
constexpr int kSwitchTextMargin = 8; // pixels either side of the switch's text
constexpr int kBannerHeight = 25;

// Ties a place in the layout to a command id, the message the button sends and its picture. The
// table runs in creation order, which differs from layout order, so buttons must be reached
// through slot and not by table position.
struct ButtonSpec
{
    TopLogoLayout::Button slot;
    UINT id;
    UINT message;
    UINT image; // 0: a text button
};
// In creation order: minimise, maximise/restore, close, mini mode, positions panel, switch.
constexpr std::array<ButtonSpec, TopLogoLayout::kButtonCount> kButtons{{
    {TopLogoLayout::kMinimize, 10001, WM_TOPLOGO_MINIMIZE, 666},
    {TopLogoLayout::kMaximize, 10002, WM_CAPTION_DBLCLK, 667},
    {TopLogoLayout::kClose, 10003, WM_TOPLOGO_CLOSE, 668},
    {TopLogoLayout::kMiniMode, 10004, WM_TOPLOGO_MINIMODE, 663},
    {TopLogoLayout::kPositions, 10015, WM_TOPLOGO_POSITIONS, 688},
    {TopLogoLayout::kSwitch, 10010, WM_TOPLOGO_SWITCH, 0},
}};

// Button pictures of a theme: {light, dark}.
struct ThemedImage
{
    TopLogoLayout::Button slot;
    UINT light;
    UINT dark;
};
// Maximise/restore is left out because its picture also depends on the frame state, and the switch
// because it shows text.
constexpr std::array<ThemedImage, 4> kThemedImages{{
    {TopLogoLayout::kMiniMode, 663, 664},
    {TopLogoLayout::kClose, 668, 5670},
    {TopLogoLayout::kMinimize, 666, 5672},
    {TopLogoLayout::kPositions, 688, 687},
}};

// The strip bitmaps: loaded at construction, the first five replaced by the theme.
constexpr std::array<UINT, 6> kDefaultBitmaps{378, 377, 376, 383, 384, 516};
// Five ids against six loaded bitmaps: a theme change replaces the first five, and the sixth, 516,
// stays as loaded at construction.
constexpr std::array<UINT, 5> kLightBitmaps{393, 398, 395, 396, 397};
constexpr std::array<UINT, 5> kDarkBitmaps{379, 386, 381, 382, 385};

UINT MaximizeImage(bool light, bool maximized)
{
    if (light) {
        return maximized ? 665 : 667;
    }
    return maximized ? 5671 : 5669;
}

// Compares the last four characters without regard to case, so "Ad.GIF" counts and a name without
// that ending does not.
bool EndsWithGif(const CString& file)
{
    CString extension = file.Right(4);
    return extension.MakeLower() == L".gif";
}

} // namespace

CTopLogoWnd::CTopLogoWnd(ITopLogoPeers& peers) : m_peers(peers)
{
    m_captionFont.CreateFont(13, 0, 0, 0, 400, FALSE, TRUE, FALSE, 136, 0, 0, 2, 32, L"宋体");
    for (std::size_t i = 0; i < kDefaultBitmaps.size(); ++i) {
        m_bitmaps[i].LoadBitmap(kDefaultBitmaps[i]);
    }
}

// The banner's picture file is deleted from disk along with the window, so m_strBannerFile must
// not name a file that anything else still needs.
CTopLogoWnd::~CTopLogoWnd()
{
    if (!m_strBannerFile.IsEmpty()) {
        std::remove(m_strBannerFile.ToUtf8().c_str());
    }
    // The pictures were created on this window, so they are released while it still exists.
    m_bannerPicture.Release();
    m_bannerGif.Release();
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CTopLogoWnd::Create(const RECT& rect, CWnd* pParentWnd)
{
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, rect,
                      pParentWnd, kStripId)) {
        return FALSE;
    }
    CLangPublic::GetInstance()->AddWnd(m_hWnd);
    // The handlers are in place before CreateButtons makes the buttons that send these messages.
    MapMessage(WM_TOPLOGO_MINIMIZE, [this](WPARAM, LPARAM) {
        Frame()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        return LRESULT{0};
    });
    MapMessage(WM_CAPTION_DBLCLK, [this](WPARAM, LPARAM) { return OnToggleMaximize(); });
    MapMessage(WM_TOPLOGO_CLOSE, [this](WPARAM, LPARAM) {
        Frame()->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        CState::GetInstance()->m_nMainWindowShown = 0;
        return LRESULT{0};
    });
    MapMessage(WM_TOPLOGO_MINIMODE, [this](WPARAM, LPARAM) {
        m_peers.ShowMiniMode();
        CState::GetInstance()->m_nMiniMode = 1;
        CState::GetInstance()->m_nMainWindowShown = 0;
        return LRESULT{0};
    });
    MapMessage(WM_TOPLOGO_POSITIONS, [this](WPARAM, LPARAM) {
        m_peers.ShowPositionsPanel();
        return LRESULT{0};
    });
    MapMessage(WM_TOPLOGO_SWITCH, [this](WPARAM, LPARAM) { return OnSwitchMenu(); });
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM) {
        // Only the low byte of the kind is compared, so higher bits may be set without hiding a
        // language change.
        if ((kind & 0xFF) == DN_LANGUAGE_CHANGED) {
            UpdateSwitchText();
            Invalidate(FALSE);
        }
        return LRESULT{0};
    });
    CreateButtons();
    UpdateSwitchText();
    ModifyStyle(0, WS_CLIPCHILDREN);
    // UpdateSwitchText lays the strip out only when the switch width changed. This call places the
    // buttons, created with empty rectangles, when the width stayed the same.
    Layout();
    return TRUE;
}

void CTopLogoWnd::CreateButtons()
{
    const COLORREF face = CColorManager::GetInstance()->GetColor(kTitleColorSlot);
    for (const ButtonSpec& spec : kButtons) {
        CPngButtonEx& button = m_buttons[spec.slot];
        button.Create(L"", CRect(), this, spec.id, spec.message);
        button.m_crBk = face;
        button.m_crPressedBk = face;
        if (spec.image != 0) {
            button.SetImageResource(spec.image, kPngStates);
        }
    }
    CPngButtonEx& switchButton = m_buttons[TopLogoLayout::kSwitch];
    // White is the starting colour for the readability adjustment; SetSkin later replaces it with
    // the theme's own text colour.
    switchButton.m_crText = pxr9::foundation::ReadableOn(RGB(255, 255, 255), kSwitchFace);
    switchButton.m_pFont = &m_captionFont;
    switchButton.m_crBk = kSwitchFace;
    switchButton.m_crPressedBk = kSwitchFace;
}

void CTopLogoWnd::UpdateSwitchText()
{
    CPngButtonEx& switchButton = m_buttons[TopLogoLayout::kSwitch];
    // Before the button exists there is no text to set or measure; Create calls this again after
    // CreateButtons.
    if (switchButton.m_hWnd == nullptr) {
        return;
    }
    switchButton.SetText(CTextRes::GetInstance()->LoadStringW(
        pxr9::foundation::CurrentLogin().IsDemo() ? kDemoAccountText : kLiveAccountText));
    const int width = SwitchWidthForText();
    // Only a changed width moves the other parts. The banner picture is a window of its own, so it
    // needs PlaceBanner after Layout has set the new rectangle.
    if (width != m_nSwitchWidth) {
        m_nSwitchWidth = width;
        Layout();
        PlaceBanner();
    }
    switchButton.Invalidate(FALSE);
}

// Measures the text in the font the button draws with and adds 8 pixels on each side, but never
// goes below 80: a 60-pixel text needs 76 and gets 80, a 90-pixel text gets 106.
int CTopLogoWnd::SwitchWidthForText()
{
    CString text;
    m_buttons[TopLogoLayout::kSwitch].GetWindowText(text);
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_captionFont);
    const int textWidth = dc.GetTextExtent(text).cx;
    // The previous font goes back in before the device context is destroyed, so m_captionFont is
    // not left selected there.
    dc.SelectObject(previous);
    return std::max(TopLogoLayout::kSwitchWidth, textWidth + 2 * kSwitchTextMargin);
}

void CTopLogoWnd::LoadBanner()
{
    CString text;
    CString link;
    CString file;
    // An environment without a banner shows none rather than the one of the environment before.
    if (!m_peers.DownloadAdPicture(kBannerPosition, pxr9::foundation::CurrentLogin().IsDemo(), text, link, file)) {
        link.Empty();
        file.Empty();
    }
    m_strBannerFile = file;
    m_strBannerLink = link;
    ShowBanner();
}

// Replaces the shown banner by the one in m_strBannerFile. Both pictures are released first, since
// the old one may be of the other type. The kind stays kNoBanner unless loading and creating both
// succeed, and without a banner the link cannot be clicked either.
void CTopLogoWnd::ShowBanner()
{
    CRect client;
    GetClientRect(&client);
    m_rcBanner = TopLogoLayout::BannerRect(client, m_nSwitchWidth);
    m_bannerPicture.Release();
    m_bannerGif.Release();
    m_nBannerKind = kNoBanner;
    CSkinImage& picture = EndsWithGif(m_strBannerFile) ? static_cast<CSkinImage&>(m_bannerGif) : m_bannerPicture;
    if (!m_strBannerFile.IsEmpty() && picture.LoadImage(m_strBannerFile) &&
        picture.Create(m_hWnd, m_rcBanner.left, m_rcBanner.top, kBannerWidth, kBannerHeight)) {
        m_nBannerKind = &picture == &m_bannerGif ? kGifBanner : kPngBanner;
    }
    Invalidate(FALSE);
}

// Theme 1 is the light one and every other value gives the dark one. It also works before Create:
// pictures and colours are set on the button objects, and only buttons with a window are
// invalidated.
void CTopLogoWnd::SetSkin(int theme)
{
    const bool light = theme == 1;
    m_bLightSkin = light;
    for (const ThemedImage& image : kThemedImages) {
        m_buttons[image.slot].SetImageResource(light ? image.light : image.dark, kPngStates);
    }
    // This reads m_bLightSkin, so the flag has to be set before the call.
    FollowFrameState();
    LoadStripBitmaps(light);
    // The faces follow the theme too, or the buttons would keep the previous theme's colour.
    const COLORREF face = CColorManager::GetInstance()->GetThemeColor(
        light ? CColorManager::kLightTheme : CColorManager::kDarkTheme, kTitleColorSlot);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // The switch keeps its blue face in both themes; only its text colour changes below.
        if (i != TopLogoLayout::kSwitch) {
            m_buttons[i].m_crBk = face;
            m_buttons[i].m_crPressedBk = face;
        }
    }
    m_buttons[TopLogoLayout::kSwitch].m_crText =
        pxr9::foundation::ReadableOn(light ? kSwitchTextLight : kSwitchTextDark, kSwitchFace);
    Invalidate(FALSE);
    // The strip is created with WS_CLIPCHILDREN, so invalidating it does not repaint the buttons;
    // each one is invalidated by itself.
    for (CPngButtonEx& button : m_buttons) {
        if (button.m_hWnd != nullptr) {
            button.Invalidate(FALSE);
        }
    }
}

void CTopLogoWnd::LoadStripBitmaps(bool light)
{
    const std::array<UINT, 5>& ids = light ? kLightBitmaps : kDarkBitmaps;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The old bitmap is deleted before the same object loads the next, so repeated theme
        // changes do not pile up GDI bitmaps.
        m_bitmaps[i].DeleteObject();
        m_bitmaps[i].LoadBitmap(ids[i]);
    }
}

// Brings the maximise/restore picture in line with theme and frame. The last id is remembered, so
// a call that changes nothing loads nothing; in the light theme, maximising goes from 667 to 665.
void CTopLogoWnd::FollowFrameState()
{
    const UINT image = MaximizeImage(m_bLightSkin, IsFrameMaximized());
    if (image == m_nMaximizeImage) {
        return;
    }
    m_nMaximizeImage = image;
    CPngButtonEx& button = m_buttons[TopLogoLayout::kMaximize];
    button.SetImageResource(image, kPngStates);
    if (button.m_hWnd != nullptr) {
        button.Invalidate(FALSE);
    }
}

CWnd* CTopLogoWnd::Frame() const
{
    return GetTopLevelParent();
}

// Without a window there is no frame to ask, so the answer is false and the maximise picture is
// chosen.
bool CTopLogoWnd::IsFrameMaximized() const
{
    const CWnd* frame = m_hWnd != nullptr ? Frame() : nullptr;
    return frame != nullptr && frame->IsZoomed();
}

LRESULT CTopLogoWnd::OnToggleMaximize()
{
    CWnd* frame = Frame();
    // SendMessage returns after the frame has handled the command, so FollowFrameState below
    // already sees the new zoom state.
    frame->SendMessage(WM_SYSCOMMAND, frame->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
    FollowFrameState();
    return 0;
}

// Offers one entry, the environment not in use, just below the button. The choice comes back to
// this window as a command and is carried out in OnCommand, so nothing has been switched when this
// returns.
LRESULT CTopLogoWnd::OnSwitchMenu()
{
    const bool demo = pxr9::foundation::CurrentLogin().IsDemo();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, demo ? ID_SWITCH_DEMO_TO_REAL : ID_SWITCH_REAL_TO_DEMO,
                    CTextRes::GetInstance()->LoadStringW(demo ? kLiveAccountText : kDemoAccountText));
    CRect button;
    m_buttons[TopLogoLayout::kSwitch].GetWindowRect(&button);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, this);
    return 0;
}

BOOL CTopLogoWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_SWITCH_DEMO_TO_REAL:
        WriteRunLog(1, L"[realdemo] maindlg::switchaccountlogin 'demo->real' start");
        m_peers.SwitchDemoToReal();
        return TRUE;
    case ID_SWITCH_REAL_TO_DEMO:
        WriteRunLog(1, L"[realdemo] maindlg::switchaccountlogin 'real->demo' start");
        m_peers.SwitchRealToDemo();
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

// Recomputes the rectangles and moves the buttons that have windows. m_layout is also what the
// hover and caption hit tests use, so it must follow each size or switch width change. The
// banner's rectangle is only stored here; its picture window moves in PlaceBanner.
void CTopLogoWnd::Layout()
{
    CRect client;
    GetClientRect(&client);
    m_layout = TopLogoLayout::Compute(client, m_nSwitchWidth);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].m_hWnd != nullptr) {
            m_buttons[i].MoveWindow(&m_layout.buttons[i]);
            m_buttons[i].Invalidate(FALSE);
        }
    }
    m_rcBanner = m_layout.banner;
}

void CTopLogoWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

// Moves the active picture to m_rcBanner and keeps its size, as SWP_NOSIZE makes the two zeros
// ignored. With no banner it does nothing.
void CTopLogoWnd::PlaceBanner()
{
    if (m_nBannerKind == kPngBanner) {
        if (CWnd* picture = CWnd::FromHandle(m_bannerPicture.GetWindow())) {
            picture->SetWindowPos(nullptr, m_rcBanner.left, m_rcBanner.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        if (CWnd* gif = CWnd::FromHandle(m_bannerGif.GetWindow())) {
            gif->ShowWindow(SW_HIDE);
        }
    } else if (m_nBannerKind == kGifBanner) {
        if (CWnd* gif = CWnd::FromHandle(m_bannerGif.GetWindow())) {
            gif->SetWindowPos(nullptr, m_rcBanner.left, m_rcBanner.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            gif->ShowWindow(SW_SHOW);
        }
    }
}

void CTopLogoWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    {
        CMemDCLy dc(&paintDC, client);
        m_peers.PaintTitleBackground(dc, client);
    }
    PlaceBanner();
}

BOOL CTopLogoWnd::OnEraseBkgnd(CDC* /*pDC*/)
{
    // TRUE tells Windows that the background is done, so it is not filled before OnPaint draws
    // over it, which would flicker.
    return TRUE;
}

BOOL CTopLogoWnd::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    return TRUE; // the cursor the mouse-move handler chose stays
}

// The banner acts as a link only when a picture is shown and it has a link. With a client right
// edge of 1000 and an 80-pixel switch it spans x 535 to 744, as PtInRect leaves out the right
// edge, 745.
bool CTopLogoWnd::IsOverBannerLink(CPoint point) const
{
    return m_nBannerKind != kNoBanner && !m_strBannerLink.IsEmpty() && m_rcBanner.PtInRect(point);
}

void CTopLogoWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // A leave request is good for one leave only, so it is made at each entry; OnMouseLeave clears
    // the flag so that the next move asks again.
    if (!m_bMouseInside) {
        m_bMouseInside = true;
        TrackMouseEvent(TME_LEAVE);
        Invalidate(FALSE);
    }
    m_bInHoverArea = m_layout.hoverArea.PtInRect(point);
    SetCursor(LoadCursor(nullptr, IsOverBannerLink(point) ? IDC_HAND : IDC_ARROW));
    CWnd::OnMouseMove(nFlags, point);
}

void CTopLogoWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsOverBannerLink(point)) {
        OpenWebLink(m_strBannerLink);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CTopLogoWnd::OnMouseLeave()
{
    m_bMouseInside = false;
    m_bInHoverArea = false;
    Invalidate(FALSE);
    CWnd::OnMouseLeave();
}

// Lets the bare strip act as the frame's title bar: a press starts a window drag and a double
// click toggles maximise. Messages for child windows, the buttons among them, fail the handle test
// and take the normal path.
BOOL CTopLogoWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd && (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK)) {
        const CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        // The banner keeps its clicks, so its link can open.
        if (!m_layout.InCaptionButtons(point) && !IsOverBannerLink(point)) {
            if (pMsg->message == WM_LBUTTONDBLCLK) {
                // Posted, not sent, so the toggle runs from the message queue after this double
                // click has been dealt with.
                PostMessage(WM_CAPTION_DBLCLK);
            } else {
                CPoint screen = point;
                // WM_NCLBUTTONDOWN carries screen coordinates, while the original message gives
                // client ones.
                ClientToScreen(&screen);
                Frame()->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), MAKELPARAM(screen.x, screen.y));
            }
            // The press is used up here, so OnLButtonDown does not see it as well.
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}
