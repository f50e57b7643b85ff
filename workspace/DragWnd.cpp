/*
 * Holds the positions panel in a floating window and runs the drags that dock it or pull it out.
 * Init creates the window, its buttons and the two bands; AttachPanel and DetachPanel take the
 * panel in and let it go. HandleDragMessage turns mouse messages into a drag whose state lives in
 * m_shadow. The dock state is not changed here: buttons and drags post a request to the dock site.
 * Size changes pass through OnSize, which fits the window to the work area, stores its size and
 * lays out the panel and buttons.
 */
#include "workspace/DragWnd.h"

#include "workspace/PaneManager.h"
#include "workspace/PanelDragGeometry.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemSettings.h"
#include "trading/session/SessionMessages.h"
#include "ui/ThemeBitmaps.h"
#include "ui/ThemeSlots.h"

#include <algorithm>

namespace {

constexpr UINT kDockButtonId = 20002;
constexpr UINT kCloseButtonId = 20003;
constexpr UINT kDarkButtonBitmap = 507;
constexpr int kButtonEdge = 8;
constexpr CSize kButtonSize{28, 22};
constexpr int kButtonTop = 6;
// The buttons' left edges, counted from the right end of the title band.
constexpr int kCloseButtonFromRight = 31;
// In a client area 300 wide the close button covers x 269 to 297 and the dock button 236 to 264,
// which leaves a gap of 5 between them.
constexpr int kDockButtonFromRight = 64;
// The hosted panel lies below the title band, this far inside the window's left and right edges.
constexpr int kPanelInset = 3;
// The caption band of a press that drags the floating window: 5 pixels and the height of a
// caption button (the system's SM_CYSIZE).
constexpr int kCaptionButtonHeight = 22;
constexpr int kCaptionBandExtra = 5;
constexpr UINT kTitleText = 13266;
constexpr CRect kTitleRect{10, 5, 90, 25};
constexpr int kTitleRuleLength = 242;
// Colour slots of the theme table: the buttons' captions take the positions panel's button text.
constexpr int kBackgroundSlot = pxr9::ui::theme::kFloatingWindowBackground;
constexpr int kTitleSlot = pxr9::ui::theme::kFloatingWindowTitle;
constexpr int kButtonSlot = pxr9::ui::theme::kChooserButtonText;
constexpr int kRuleSlot = pxr9::ui::theme::kSeparator;
// What shows in a button's corners, where its background picture is transparent.
constexpr COLORREF kDarkButtonCorner = RGB(0x1A, 0x1A, 0x1A);
constexpr COLORREF kLightButtonCorner = RGB(0xDD, 0xDD, 0xDD);

bool Contains(const CRect& rect, POINT point)
{
    return rect.PtInRect(point) != FALSE;
}

// A band shows its picture at once: it was last painted, if ever, before it was moved.
void ShowBand(CWnd& band)
{
    band.ShowWindow(SW_SHOW);
    band.Invalidate(FALSE);
}

} // namespace

CDragWnd::CDragWnd()
{
    m_titleFont.CreateFont(13, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    m_darkButtonBackground.LoadBitmap(kDarkButtonBitmap);
}

CDragWnd::~CDragWnd() = default;

int CDragWnd::Init(CWnd* frame, CPaneManager* dockSite)
{
    const BOOL created = CreateEx(WS_EX_LAYERED, nullptr, nullptr, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_THICKFRAME,
                                  CRect(CPoint(0, 0), kInitialSize), frame, 0);
    if (created) {
        // A layered window shows nothing until its attributes are set; 255 makes it fully opaque.
        SetLayeredWindowAttributes(0, 255, LWA_ALPHA);
        CreateButtons();
        // Must follow CreateButtons, because a button without a window is skipped.
        RestyleButtons();
        CenterWindow();
        KeepInWorkArea();
        ShowWindow(SW_HIDE);
    }
    m_pDockSite = dockSite;
    if (dockSite != nullptr)
        dockSite->SetFloatingWindow(this);
    // The aim band is owned by this window, so it can be made only once the window exists.
    if (created)
        m_aim.CreateBand(this);
    return m_shadow.CreateBand(frame);
}

int CDragWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Windows gives a top-level window that is not a popup a caption even if its style asks for
    // none. It is taken off because the window paints a title band of its own.
    ModifyStyle(WS_CAPTION, 0);
    ApplyMinTrackSize();
    return 0;
}

void CDragWnd::CreateButtons()
{
    m_dockButton.Create(L"▽", CRect(0, 5, 30, 25), this, kDockButtonId, kDockButtonMessage);
    m_dockButton.SetBkBmp(&m_darkButtonBackground, kButtonEdge, kButtonEdge, TRUE);
    // The empty rectangle is enough here: LayOut gives both buttons their size and place.
    m_closeButton.Create(L"×", CRect(), this, kCloseButtonId, kCloseButtonMessage);
    m_closeButton.SetBkBmp(&m_darkButtonBackground, kButtonEdge, kButtonEdge, TRUE);
}

void CDragWnd::RestyleButtons()
{
    const bool white = CColorManager::GetInstance()->IsLightTheme();
    CBitmap* background =
        white ? pxr9::ui::ThemeBitmaps::Instance().GetSingleBitmap(pxr9::ui::ThemeBitmaps::kLightButtonBackground)
              : &m_darkButtonBackground;
    const CColorManager& colours = *CColorManager::GetInstance();
    for (CSkinButton* button : {&m_dockButton, &m_closeButton}) {
        if (button->GetSafeHwnd() == nullptr)
            continue;
        button->m_crBk = white ? kLightButtonCorner : kDarkButtonCorner;
        button->m_crText = colours.GetColor(kButtonSlot);
        button->SetBkBmp(background, kButtonEdge, kButtonEdge, TRUE);
        button->Invalidate(TRUE);
        // The window repaints as well, since its background, title and rule take their colours
        // from the same theme table.
        if (GetSafeHwnd() != nullptr)
            Invalidate(TRUE);
    }
}

void CDragWnd::SetCompact(int compact)
{
    m_bCompact = compact;
    ApplyMinTrackSize();
}

void CDragWnd::ApplyMinTrackSize()
{
    if (GetSafeHwnd() != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The smallest size must leave the panel its own minimum. The panel is asked for it, and whatever
// the window has around the panel is added: a window of 400 x 300 with a panel of 380 x 250 adds
// 20 x 50, so a panel minimum of 200 x 100 asks for 220 x 150. The larger of that and MinTrackSize
// counts, for width and height separately.
void CDragWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CSize minimum = MinTrackSize();
    if (m_pPanel != nullptr && m_pPanel->GetSafeHwnd() != nullptr) {
        // Zeroed first, so a panel that does not fill in a minimum counts as 0.
        MINMAXINFO panel{};
        m_pPanel->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&panel));
        CRect window;
        GetWindowRect(&window);
        CRect held;
        m_pPanel->GetWindowRect(&held);
        // Held at 0 or more, since a panel not yet laid out can be larger than the window.
        const CSize around(std::max(0L + window.Width() - held.Width(), 0L),
                           std::max(0L + window.Height() - held.Height(), 0L));
        minimum.cx = std::max(minimum.cx, panel.ptMinTrackSize.x + around.cx);
        minimum.cy = std::max(minimum.cy, panel.ptMinTrackSize.y + around.cy);
    }
    minimum = pxr9::workspace::ReachableMinimum(minimum, GetWorkArea());
    lpMMI->ptMinTrackSize = {minimum.cx, minimum.cy};
}

LRESULT CDragWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kDockButtonMessage:
        OnDockButton();
        return 1;
    case kCloseButtonMessage:
        // This just asks the dock site to close; the window is not hidden here.
        PostToDockSite(CPaneManager::kClosed, nullptr);
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// The buttons are child windows with hit tests of their own, so they still take clicks inside the
// band. A press on the bare band reaches the window as a non-client message, and Windows itself
// moves the window.
LRESULT CDragWnd::OnNcHitTest(CPoint point)
{
    // The title band moves the window like a caption.
    CPoint client(point);
    ScreenToClient(&client);
    CRect area;
    GetClientRect(&area);
    if (client.y >= area.top && client.y < area.top + kTitleHeight && client.x >= area.left && client.x < area.right)
        return HTCAPTION;
    return CWnd::OnNcHitTest(point);
}

void CDragWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CColorManager& colours = *CColorManager::GetInstance();
    CFont* oldFont = dc.SelectObject(&m_titleFont);
    dc.FillSolidRect(&client, colours.GetColor(kBackgroundSlot));
    dc.SetTextColor(colours.GetColor(kTitleSlot));
    dc.SetBkMode(TRANSPARENT);
    CRect title(kTitleRect);
    dc.DrawText(CTextRes::GetInstance()->LoadStringW(kTitleText), &title, DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
    CPen rule(PS_SOLID, 1, colours.GetColor(kRuleSlot));
    CPen* oldPen = dc.SelectObject(&rule);
    dc.MoveTo(client.left, client.top + kTitleHeight);
    dc.LineTo(client.left + kTitleRuleLength, client.top + kTitleHeight);
    // The old pen goes back before the local pen is destroyed, as a pen must not be deleted while
    // it is selected.
    dc.SelectObject(oldPen);
}

void CDragWnd::KeepInWorkArea()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    // Moving only on a real difference matters because OnSize calls this method: a move that
    // changes the size brings another size message, and the chain ends once the fitted rectangle
    // equals the current one.
    if (const CRect fitted = pxr9::workspace::FitIntoWorkArea(window, GetWorkArea()); fitted != window)
        MoveWindow(&fitted);
}

void CDragWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Fitting comes first, so that the size stored and the layout made below belong to the final
    // rectangle.
    KeepInWorkArea();
    StoreFloatingSize();
    LayOut();
}

// The panel fills the client area below the title band, 3 pixels in from each side: a client width
// of 400 gives it 394.
void CDragWnd::LayOut()
{
    CRect client;
    GetClientRect(&client);
    if (m_pPanel != nullptr && m_pPanel->GetSafeHwnd() != nullptr)
        m_pPanel->MoveWindow(client.left + kPanelInset, client.top + kTitleHeight, client.Width() - 2 * kPanelInset,
                             client.Height() - kTitleHeight);
    // Size messages can arrive during creation, before CreateButtons has run.
    if (m_dockButton.GetSafeHwnd() == nullptr)
        return;
    if (m_closeButton.GetSafeHwnd() != nullptr)
        PlaceButton(m_closeButton, CPoint(client.right - kCloseButtonFromRight, kButtonTop));
    PlaceButton(m_dockButton, CPoint(client.right - kDockButtonFromRight, kButtonTop));
}

// What the window has beyond the panel area: its frame plus the title band. A window of 406 x 336
// with a client area of 400 x 300 gives 6 and 36 + kTitleHeight. StoreFloatingSize subtracts this
// and RestoreStoredSize adds it, so both must use the same sum.
CSize CDragWnd::ExtraSize() const
{
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    return CSize(window.Width() - client.Width(), window.Height() - client.Height() + kTitleHeight);
}

void CDragWnd::StoreFloatingSize()
{
    // Stored as the size changes, so the open account's setting is current whenever a login reads
    // it; a size message without a change (the dock site's relayout, say) stores nothing, so a
    // window still at the previous account's size never writes it into the switched account's
    // settings. The size without the window's frame and title band is stored: RestoreStoredSize
    // adds both again, so the window comes back at exactly the size the trader gave it.
    CRect window;
    GetWindowRect(&window);
    const CSize extra = ExtraSize();
    const CSize floating(window.Width() - extra.cx, window.Height() - extra.cy);
    const bool changed = floating != m_lastFloatingSize;
    // The size is remembered even while storing is off, so a later message with the same size does
    // not count as a change. AttachPanel turns storing on.
    m_lastFloatingSize = floating;
    if (changed && m_bHoldsFloatingSize)
        CUserUsageHabit::GetInstance()->SetFloatSize(floating.cx, floating.cy);
}

void CDragWnd::PlaceButton(CWnd& button, CPoint topLeft)
{
    button.MoveWindow(topLeft.x, topLeft.y, kButtonSize.cx, kButtonSize.cy);
    button.Invalidate(TRUE);
}

void CDragWnd::OnDockButton()
{
    if (m_pDockSite == nullptr)
        return;
    // The panel is here while it floats and in the dock site while it is docked.
    CWnd* panel = m_pPanel != nullptr ? m_pPanel : m_pDockSite->DockedPanel();
    // Asks for the opposite of the present state; in a state other than floating or docked nothing
    // is requested.
    if (m_pDockSite->GetState() == CPaneManager::kFloating)
        PostToDockSite(CPaneManager::kDocked, panel);
    else if (m_pDockSite->GetState() == CPaneManager::kDocked)
        PostToDockSite(CPaneManager::kFloating, panel);
    // The zeros do no harm to the layout, since the steps in OnSize read the window's real
    // rectangles.
    PostMessage(WM_SIZE, 0, 0);
}

// Takes in a panel that has a window, and only while no other panel is held; otherwise the call
// changes nothing.
void CDragWnd::AttachPanel(CWnd* panel, const RECT* lastDocked)
{
    if (panel == nullptr || panel->GetSafeHwnd() == nullptr || m_pPanel != nullptr)
        return;
    m_pPanel = panel;
    // Set before the window is shown and resized, so the size changes that follow are stored.
    m_bHoldsFloatingSize = true;
    CRect client;
    GetClientRect(&client);
    panel->SetParent(this);
    m_bShowAllowed = 1;
    ShowWindow(SW_SHOW);
    LayOut();
    // The window takes the height of the last docked rectangle; a null or empty one leaves the
    // size as it was.
    if (lastDocked != nullptr && !CRect(*lastDocked).IsRectEmpty()) {
        SetWindowPos(nullptr, 0, 0, client.Width(), CRect(*lastDocked).Height(), SWP_NOMOVE | SWP_NOZORDER);
        CenterWindow();
    }
    ApplyMinTrackSize();
    KeepInWorkArea();
    // The panel is shown last, when the window has its final size and place.
    panel->ShowWindow(SW_SHOW);
}

void CDragWnd::RestoreStoredSize()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
    const CSize extra = ExtraSize();
    // Stored values below kMinStoredSize are raised to it before the frame is added, so a stored
    // width of 0 gives kMinStoredSize.cx + extra.cx.
    const int width = std::max(habit->GetFloatWidth(), static_cast<int>(kMinStoredSize.cx)) + extra.cx;
    const int height = std::max(habit->GetFloatHeight(), static_cast<int>(kMinStoredSize.cy)) + extra.cy;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    KeepInWorkArea();
}

// Lets go of the panel and hides the window. The panel's parent is not changed here, so whoever
// takes the panel must set it. The pointer is cleared first, so later layout and minimum-size
// messages no longer touch the panel.
void CDragWnd::DetachPanel()
{
    if (m_pPanel == nullptr || m_pPanel->GetSafeHwnd() == nullptr)
        return;
    m_pPanel = nullptr;
    m_bShowAllowed = 0;
    ShowWindow(SW_HIDE);
    ApplyMinTrackSize();
}

// Lays both bands over the lower part of the frame's client area, in screen coordinates. With the
// client bottom at 850 the preview runs from 530 to 830 and the aim band from 771 to 830, so both
// end 20 pixels above the frame's bottom. The answer is 0 when there is no frame window.
int CDragWnd::Reposition()
{
    if (m_shadow.m_pFrame == nullptr || m_shadow.m_pFrame->GetSafeHwnd() == nullptr)
        return 0;
    CRect client;
    m_shadow.m_pFrame->GetClientRect(&client);
    m_shadow.m_pFrame->ClientToScreen(&client);
    if (m_shadow.GetSafeHwnd() != nullptr)
        m_shadow.MoveWindow(client.left, client.bottom - 320, client.Width(), CDragShadowWnd::kHeight);
    if (m_aim.GetSafeHwnd() != nullptr)
        m_aim.MoveWindow(client.left, client.bottom - 79, client.Width(), CDragAimWnd::kHeight);
    return 1;
}

bool CDragWnd::IsDockSiteShown() const
{
    return m_pDockSite != nullptr && m_pDockSite->GetSafeHwnd() != nullptr && m_pDockSite->IsWindowVisible();
}

// Follows a drag through the mouse messages it is given. The message's point and the window
// rectangles are both in screen coordinates, so they compare directly. The result is 1 in every
// case and does not tell whether the message was used.
int CDragWnd::HandleDragMessage(const MSG* msg, CWnd* handle)
{
    if (msg == nullptr || GetSafeHwnd() == nullptr)
        return 1;
    CRect floating;
    GetWindowRect(&floating);
    CRect aim;
    if (m_aim.GetSafeHwnd() != nullptr)
        m_aim.GetWindowRect(&aim);
    switch (msg->message) {
    case WM_LBUTTONDOWN:
        // Only a press on the handle starts a drag. Moves and releases are not tied to it, because
        // the capture sends them to this window.
        if (handle != nullptr && handle->GetSafeHwnd() != nullptr && msg->hwnd == handle->GetSafeHwnd())
            OnButtonDown(*msg, *handle, floating);
        break;
    case WM_MOUSEMOVE:
        // A move without the button held means its release never came (the panel changed its
        // window under the cursor): the drag ends where it is, without docking.
        if (m_shadow.m_bDragging && (msg->wParam & MK_LBUTTON) == 0)
            EndDrag();
        else if (m_shadow.m_bDragging)
            OnDragMove(msg->pt, floating, aim);
        break;
    case WM_LBUTTONUP:
        if (m_shadow.m_bDragging)
            OnButtonUp(msg->pt, handle, aim);
        break;
    default:
        break;
    }
    return 1;
}

void CDragWnd::OnButtonDown(const MSG& msg, CWnd& handle, const CRect& floating)
{
    CRect captionBand(floating);
    captionBand.bottom = floating.top + kCaptionBandExtra + kCaptionButtonHeight;
    if (m_pPanel != nullptr && Contains(captionBand, msg.pt)) {
        m_shadow.m_bDragging = 1;
        SetCapture();
        // With the window at (500, 300), a press at (520, 310) gives a grab of (20, 10), the
        // offset to keep while dragging.
        m_shadow.m_grab = CPoint(msg.pt.x - floating.left, msg.pt.y - floating.top);
        return;
    }
    if (!IsDockSiteShown())
        return;
    CRect dock;
    m_pDockSite->GetWindowRect(&dock);
    if (!Contains(dock, msg.pt))
        return;
    m_shadow.m_bDragging = 1;
    m_shadow.m_pressPoint = msg.pt;
    SetCapture();
    // The press lies in the dock's rectangle, whose size can differ from the floating window's, so
    // the offset is worked out from both sizes.
    m_shadow.m_grab = pxr9::workspace::GrabOffsetFromDock(CPoint(msg.pt.x - dock.left, msg.pt.y - dock.top),
                                                          dock.Size(), floating.Size());
}

void CDragWnd::OnDragMove(CPoint cursor, const CRect& floating, const CRect& aim)
{
    // Over the aim band the floating window stays where it is and the preview shows. The flag
    // keeps further moves inside the band from showing and repainting it again.
    if (m_aim.IsWindowVisible() && Contains(aim, cursor)) {
        if (m_shadow.m_bShadowShown == 0) {
            m_shadow.m_bShadowShown = 1;
            ShowBand(m_shadow);
        }
        return;
    }
    m_shadow.m_bShadowShown = 0;
    m_shadow.ShowWindow(SW_HIDE);
    // The aim band is offered only while the dock site is hidden, as there is nothing to dock into
    // otherwise.
    if (m_pDockSite != nullptr && m_pDockSite->GetSafeHwnd() != nullptr && !m_pDockSite->IsWindowVisible() &&
        m_aim.GetSafeHwnd() != nullptr)
        ShowBand(m_aim);
    const CRect workArea = GetWorkArea();
    // With the cursor outside the work area, over the taskbar for instance, the window keeps its
    // last place.
    if (Contains(workArea, cursor)) {
        const CRect placed = pxr9::workspace::PlaceDraggedWindow(floating, cursor, m_shadow.m_grab, workArea);
        MoveWindow(&placed);
    }
    // Pulling the docked panel far enough asks the dock site to float it. The drag is not ended
    // here, so the same press can go on to move the floating window.
    if (IsDockSiteShown() && m_pDockSite->DockedPanel() != nullptr &&
        pxr9::workspace::IsPullOut(m_shadow.m_pressPoint, cursor))
        PostToDockSite(CPaneManager::kFloating, nullptr);
}

void CDragWnd::OnButtonUp(CPoint cursor, CWnd* handle, const CRect& aim)
{
    // Must be read before EndDrag, which hides the aim band; afterwards the visibility test would
    // fail and no drop would dock.
    const bool overAim = m_aim.IsWindowVisible() && Contains(aim, cursor);
    EndDrag();
    if (overAim)
        PostToDockSite(CPaneManager::kDocked, handle != nullptr ? handle->GetParent() : nullptr);
}

void CDragWnd::EndDrag()
{
    m_shadow.m_bDragging = 0;
    m_shadow.m_bShadowShown = 0;
    // The capture is released only if this window holds it, so one that another window has taken
    // since is left alone.
    if (::GetCapture() == GetSafeHwnd())
        ReleaseCapture();
    m_aim.ShowWindow(SW_HIDE);
    m_shadow.ShowWindow(SW_HIDE);
}

// The request is posted, so the mouse or button handling that led to it finishes before the dock
// site acts. The panel travels as a window handle, 0 for none. Without a dock site window the
// request is dropped.
void CDragWnd::PostToDockSite(int request, CWnd* panel)
{
    if (m_pDockSite != nullptr && m_pDockSite->GetSafeHwnd() != nullptr)
        m_pDockSite->PostMessage(WM_TRADEWND_SHOW, static_cast<WPARAM>(request),
                                 reinterpret_cast<LPARAM>(panel != nullptr ? panel->GetSafeHwnd() : nullptr));
}
