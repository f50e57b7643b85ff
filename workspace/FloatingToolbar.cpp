/*
 * Drives a small pop-up bar of menu captions and command icons, while the geometry functions
 * decide its item rectangles, hits and slide steps. Mouse moves are seen in PreTranslateMessage,
 * which arms leave tracking and starts the timer-driven slide down; WM_MOUSELEAVE slides the bar
 * back up. An icon click posts a WM_COMMAND to the top-level window, and a text click opens a
 * popup whose messages WindowProc passes on to that same window. Layout, highlight, hit testing
 * and painting share one item index, texts first and icons after them. Captions and tip texts are
 * loaded in the constructor, so Init finds them ready.
 */
#include "workspace/FloatingToolbar.h"
#include "workspace/WorkspaceTexts.h"

#include "workspace/BusinessWnd.h"
#include "workspace/PageRecords.h"

#include "foundation/ClientConfig.h"
#include "ui/LangPublic.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"

namespace {

using pxr9::workspace::kFloatingToolbarHeight;
using pxr9::workspace::kFloatingToolbarWidth;

// Only the size of this bitmap is used, for the double-click area; the picture that is painted is
// m_logo.
constexpr UINT kLogoHitBitmap = 165;
constexpr int kLogoClientPicture = 8;
constexpr int kIconSize = 15;
constexpr CPoint kLogoPlace{25, 10};
constexpr CPoint kIconInset{5, 3};
constexpr COLORREF kBandEdge = RGB(255, 255, 0);
constexpr COLORREF kHighlightText = RGB(255, 0, 0);
constexpr COLORREF kItemFrame = RGB(255, 0, 0);
constexpr COLORREF kIconFrame = RGB(20, 20, 20);

// One row per icon. The row number is also the image index in m_icons, the tip's offset from
// kFirstToolId and the item index less kTextCount, so reordering rows moves picture, tip and
// command together.
struct IconItem
{
    UINT bitmap;
    COLORREF transparent;
    UINT tipText;
    UINT command;
};

// The main window's command that brings the positions and orders panel (the trade panel).
constexpr UINT kTradePanelCommand = 51054;

// Leave full-screen mode, news, refresh every pane's data, the trade panel, account information.
constexpr std::array<IconItem, CFloatingToolbar::kIconCount> kIconItems{{
    {201, RGB(192, 192, 192), 19856, 33226},
    {298, RGB(255, 255, 255), 18924, 33237},
    {446, RGB(255, 0, 255), 11008, 33235},
    {294, RGB(255, 0, 255), 13266, kTradePanelCommand},
    {515, RGB(255, 0, 255), 18956, 33722},
}};

// The captions of the text items; each opens the menu bar's popup at its own position.
constexpr std::array<UINT, CFloatingToolbar::kTextCount> kCaptionTexts{16488, 26492, 16500, 16508, 16512};
// The analysis menu's item acts only while a chart page is the active pane.
constexpr UINT kChartMenuCaption = 16500;

// The first popup of the menu (or of its popups, depth first) with the caption; null when none.
CMenu* FindPopupByCaption(const CMenu& menu, const CString& caption)
{
    const int count = menu.GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        CMenu* popup = menu.GetSubMenu(position);
        // Plain command items have no popup and are skipped.
        if (popup == nullptr)
            continue;
        CString text;
        menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        // The popup's own caption is compared before its inner popups are searched, so an outer
        // match wins over a nested one.
        if (text == caption)
            return popup;
        if (CMenu* inner = FindPopupByCaption(*popup, caption); inner != nullptr)
            return inner;
    }
    return nullptr;
}

} // namespace

CFloatingToolbar::CFloatingToolbar()
{
    m_font.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    LoadTexts();
}

// The window is destroyed here, while the object is still a CFloatingToolbar: the virtual
// OnDestroy still reaches this class and the members it uses still exist.
CFloatingToolbar::~CFloatingToolbar()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CFloatingToolbar::Init(CWnd* parent)
{
    m_pParent = parent;
    // A tool window stays above the window it belongs to on an X desktop as an owned pop-up does on
    // Windows: a plain pop-up would stay under the full-screen frame, out of the trader's reach.
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, nullptr, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(0, 0, kFloatingToolbarWidth, kFloatingToolbarHeight), parent, 0))
        return FALSE;
    // A layered window shows nothing until its attributes are set. An alpha of 216 out of 255
    // leaves the bar about 85 percent opaque.
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    if (!m_toolTip.Create(this, WS_POPUP | WS_VISIBLE | TTS_ALWAYSTIP))
        return FALSE;
    for (int j = 0; j < kIconCount; ++j) {
        // OnCreate has already filled m_items during CreateEx, so the tool rectangles are valid
        // here.
        const CRect& rect = m_items[static_cast<std::size_t>(kTextCount + j)];
        m_toolTip.AddTool(this, m_tipTexts[static_cast<std::size_t>(j)], &rect, kFirstToolId + j);
    }
    m_toolTip.Activate(TRUE);
    // Registration comes last, once window and tips exist; from here on WM_DATA_NOTIFY may arrive,
    // and its handler rewrites the tips.
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    CData::GetInstance()->GetDict().AddWnd(GetSafeHwnd());
    return TRUE;
}

BOOL CFloatingToolbar::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~WS_BORDER;
    cs.dwExStyle |= WS_EX_LAYERED;
    return CWnd::PreCreateWindow(cs);
}

int CFloatingToolbar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_items = pxr9::workspace::LayOutFloatingToolbar(lpCreateStruct->cx, kTextCount);
    ShowWindow(SW_HIDE);
    return 0;
}

void CFloatingToolbar::OnDestroy()
{
    // Off the notification lists first: nothing may be posted to a bar that is going.
    CLangPublic::GetInstance()->RemoveWnd(GetSafeHwnd());
    if (CData* data = CData::GetInstance(); data != nullptr)
        data->GetDict().RemoveWnd(GetSafeHwnd());
    KillTimer(kSlideTimer);
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.DestroyWindow();
    CWnd::OnDestroy();
}

void CFloatingToolbar::LoadTexts()
{
    for (std::size_t i = 0; i < kCaptionTexts.size(); ++i)
        m_captions[i] = pxr9::workspace::text::Load(kCaptionTexts[i]);
    for (std::size_t j = 0; j < kIconItems.size(); ++j)
        m_tipTexts[j] = pxr9::workspace::text::Load(kIconItems[j].tipText);
}

void CFloatingToolbar::LoadPictures()
{
    if (m_picturesLoaded)
        return;
    // Set before loading, so a picture that fails to load is not tried again on every paint.
    m_picturesLoaded = true;
    m_logoHit.LoadBitmap(kLogoHitBitmap);
    LoadIcons();
    const CString configured = CClientConfig::GetInstance()->GetClientPicPath(kLogoClientPicture);
    LoadImageFromFile(configured.IsEmpty() ? GetAppDir() + L"img/f11-logo.png" : configured, m_logo);
}

void CFloatingToolbar::LoadIcons()
{
    // This also runs again after a dictionary change, so the old list is dropped before a new one
    // is created; otherwise images would pile up behind the old ones and the indexes would no
    // longer match kIconItems.
    m_icons.DeleteImageList();
    m_icons.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 2);
    for (const IconItem& icon : kIconItems) {
        CBitmap bitmap;
        bitmap.LoadBitmap(icon.bitmap);
        m_icons.Add(&bitmap, icon.transparent);
    }
}

void CFloatingToolbar::UpdateToolTexts()
{
    if (m_toolTip.GetSafeHwnd() == nullptr)
        return;
    for (int j = 0; j < kIconCount; ++j)
        m_toolTip.UpdateTipText(m_tipTexts[static_cast<std::size_t>(j)], this, kFirstToolId + j);
}

// The first step is computed from where the window is now, so a slide can be reversed halfway.
// With the bottom at 35, sliding up starts at -7, the integer part of the root of 2 * 30. Setting
// the timer again under the same id replaces the running one.
void CFloatingToolbar::StartSlide(BOOL down)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    m_nStep = pxr9::workspace::FirstSlideStep(down != FALSE, window);
    SetTimer(kSlideTimer, kSlideInterval, nullptr);
}

void CFloatingToolbar::CenterOnFrame(int left, int right)
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return;
    CRect window;
    GetWindowRect(&window);
    // Only the horizontal place changes; the current top is kept so a slide in progress is not
    // disturbed. Frame edges 0 and 1920 give a left of (1920 - 700) / 2 = 610.
    MoveWindow((left + right - kFloatingToolbarWidth) / 2, window.top, kFloatingToolbarWidth, window.Height());
}

CRect CFloatingToolbar::LogoArea()
{
    // The bitmap has no size until it is loaded, and a hit may be tested before the first paint.
    LoadPictures();
    CRect client;
    GetClientRect(&client);
    return pxr9::workspace::FloatingToolbarLogoArea(m_logoHit.GetSize(), client.Height());
}

void CFloatingToolbar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kSlideTimer) {
        CRect window;
        GetWindowRect(&window);
        // A step of 0 means there was nowhere to go: SlideOnce reports done at once, the window is
        // not moved and the timer stops on this first tick.
        const pxr9::workspace::SlideTick tick = pxr9::workspace::SlideOnce(window, m_nStep);
        if (m_nStep != 0)
            MoveWindow(&tick.window);
        m_nStep = tick.nextStep;
        if (tick.done)
            KillTimer(kSlideTimer);
    }
    CWnd::OnTimer(nIDEvent);
}

void CFloatingToolbar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    m_items = pxr9::workspace::LayOutFloatingToolbar(cx, kTextCount);
    // Sizing can happen before Init has created the tool tip, hence the window check in the loop
    // condition. The tips must follow the icons, as their rectangles were copied from the earlier
    // layout.
    for (int j = 0; j < kIconCount && m_toolTip.GetSafeHwnd() != nullptr; ++j)
        m_toolTip.SetToolRect(this, kFirstToolId + j, &m_items[static_cast<std::size_t>(kTextCount + j)]);
}

BOOL CFloatingToolbar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE) {
        // The message carries screen coordinates, while the item rectangles are in client
        // coordinates.
        CPoint client = pMsg->pt;
        ScreenToClient(&client);
        OnMouseOver(client);
    }
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CFloatingToolbar::OnMouseOver(CPoint client)
{
    // Leave tracking fires once and must be armed again for each visit. m_bTracking marks it as
    // armed, so only the first move of a visit starts the slide and later moves just update the
    // highlight.
    if (!m_bTracking) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = 1;
        StartSlide(TRUE);
    }
    const int item = pxr9::workspace::HitFloatingToolbarItem(m_items, client);
    // Repaints only when the highlighted item changes, not on every mouse move.
    if (item != m_nHighlighted) {
        m_nHighlighted = item;
        Invalidate(FALSE);
    }
}

void CFloatingToolbar::OnMouseLeft()
{
    m_bTracking = 0;
    m_nHighlighted = -1;
    StartSlide(FALSE);
    Invalidate(FALSE);
}

void CFloatingToolbar::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nHighlighted = pxr9::workspace::HitFloatingToolbarItem(m_items, point);
    if (m_nHighlighted >= 0 && m_nHighlighted < kTextCount) {
        if (kCaptionTexts[static_cast<std::size_t>(m_nHighlighted)] == kChartMenuCaption && !IsChartPageActive())
            return;
        OnTextItemClick(m_nHighlighted);
    } else if (m_nHighlighted >= kTextCount) {
        // Icon items start at kTextCount: item 8 is icon 8 - 5 = 3, which sends
        // kTradePanelCommand.
        PostToMainWindow(IconCommand(m_nHighlighted - kTextCount));
        ActivateOwner();
        // With the mark cleared, the next mouse move over the bar arms leave tracking again and
        // restarts the slide down.
        m_bTracking = 0;
    }
    Invalidate(FALSE);
    CWnd::OnLButtonDown(nFlags, point);
}

void CFloatingToolbar::OnTextItemClick(int item)
{
    m_bTracking = 0;
    // Our menu bar holds fewer popups than the bar has items, and the analysis menu comes and goes
    // with the chart page: the item opens the popup of its own caption, else the one at its place.
    CMenu* bar = m_menuBar ? m_menuBar() : nullptr;
    if (bar == nullptr)
        return;
    CMenu* popup = FindPopupByCaption(*bar, m_captions[static_cast<std::size_t>(item)]);
    if (popup == nullptr)
        popup = bar->GetSubMenu(item);
    if (popup != nullptr) {
        CRect place = m_items[static_cast<std::size_t>(item)];
        // TrackPopupMenu takes screen coordinates. The bar itself is the menu's owner, so
        // WM_INITMENUPOPUP and WM_COMMAND arrive in WindowProc below and are handed on from there.
        ClientToScreen(&place);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, place.left, place.bottom, this);
    }
}

void CFloatingToolbar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The same command as the first icon, which leaves full-screen mode.
    if (LogoArea().PtInRect(point))
        PostToMainWindow(33226);
    CWnd::OnLButtonDblClk(nFlags, point);
}

LRESULT CFloatingToolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSELEAVE:
        // The leave notice is posted, so it does not pass through PreTranslateMessage.
        OnMouseLeft();
        return 0;
    case WM_DATA_NOTIFY:
        if (wParam == DN_LANGUAGE_CHANGED) {
            LoadTexts();
        } else if (wParam == DN_DICT_APPLIED) {
            // Icons not yet loaded are left alone; the first paint or logo hit will load them from
            // the changed dictionary.
            if (m_picturesLoaded)
                LoadIcons();
            LoadTexts();
        }
        if (wParam == DN_LANGUAGE_CHANGED || wParam == DN_DICT_APPLIED) {
            // Must follow LoadTexts, because it copies the fresh m_tipTexts into the tool tip.
            UpdateToolTexts();
            Invalidate(FALSE);
        }
        return 1;
    case WM_INITMENUPOPUP:
        // The main window checks and greys the items of its menus.
        if (CWnd* owner = MainWindow(); owner != nullptr)
            return owner->SendMessage(message, wParam, lParam);
        break;
    case WM_COMMAND:
        // The commands of the menus it opens belong to the main window.
        if (CWnd* owner = MainWindow(); owner != nullptr) {
            // Posted, not sent, so the command runs after this handler has returned;
            // WM_INITMENUPOPUP above is sent instead, because the items must be updated before the
            // menu appears.
            owner->PostMessage(WM_COMMAND, wParam, lParam);
            ActivateOwner();
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

UINT CFloatingToolbar::IconCommand(int icon)
{
    return kIconItems.at(static_cast<std::size_t>(icon)).command;
}

void CFloatingToolbar::PostToMainWindow(UINT command)
{
    if (CWnd* owner = MainWindow(); owner != nullptr)
        owner->PostMessage(WM_COMMAND, command, 0);
}

void CFloatingToolbar::ActivateOwner()
{
    if (CWnd* owner = MainWindow(); owner != nullptr && owner->GetSafeHwnd() != nullptr)
        owner->SetActiveWindow();
}

// Null until Init has stored the parent; the callers check for that and then do nothing.
CWnd* CFloatingToolbar::MainWindow() const
{
    return m_pParent != nullptr ? m_pParent->GetTopLevelParent() : nullptr;
}

bool CFloatingToolbar::IsChartPageActive()
{
    const IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    return active != nullptr && active->GetBusinessType() == kPaneChart;
}

void CFloatingToolbar::OnPaint()
{
    CPaintDC paint(this);
    LoadPictures();
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    CPen edge(PS_SOLID, 1, kBandEdge);
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&edge);
    CBrush* oldBrush = dc.SelectObject(&white);
    // Fills the whole client area in white, which is needed because OnEraseBkgnd paints nothing.
    dc.Rectangle(&client);
    // The old objects go back before the local pen and brush are destroyed. Both are declared
    // after dc and so are destroyed first, while it would still hold them.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (m_logo)
        DrawPngImage(&dc, m_logo.get(), kLogoPlace.x, kLogoPlace.y);
    PaintItems(dc);
}

void CFloatingToolbar::PaintItems(CDC& dc)
{
    // Without an active pane the captions are not drawn, while the icons below are painted
    // regardless.
    if (IBusinessWnd::GetActiveWnd() != nullptr) {
        CFont* oldFont = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < kTextCount; ++i) {
            CRect rect = m_items[static_cast<std::size_t>(i)];
            const bool highlighted = i == m_nHighlighted;
            CBrush frame(highlighted ? kBandEdge : kItemFrame);
            dc.FrameRect(&rect, &frame);
            dc.SetTextColor(highlighted ? kHighlightText : RGB(0, 0, 0));
            dc.DrawText(m_captions[static_cast<std::size_t>(i)], &rect,
                        DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
        }
        dc.SelectObject(oldFont);
    }
    for (int j = 0; j < kIconCount; ++j) {
        const CRect& rect = m_items[static_cast<std::size_t>(kTextCount + j)];
        // The inset places the 15-pixel picture inside its 24 x 22 cell: the first icon, with its
        // cell at (90, 26), is drawn at (95, 29).
        m_icons.Draw(&dc, j, CPoint(rect.left + kIconInset.x, rect.top + kIconInset.y), ILD_TRANSPARENT);
        if (kTextCount + j == m_nHighlighted) {
            CBrush frame(kIconFrame);
            dc.FrameRect(&rect, &frame);
        }
    }
}
