/*
 * Common behaviour of a workspace pane: a window that is also a leaf of the pane tree. Mouse,
 * keyboard and menu input is turned into requests posted to the parent window, which is left to
 * carry them out, so the pane doesn't close, split or maximise itself. One pointer, shared by all
 * panes, names the active pane and decides whose frame is painted as active. The saved state
 * starts with a header holding the kind and the maximised and linkage flags; loading it sets the
 * flags and then places the window.
 */
#include "workspace/BusinessWnd.h"

#include "workspace/PaneTreeBlob.h"
#include "workspace/WorkspaceMessages.h"

#include "workspace/WorkspaceColors.h"

#include "platform/core/Clock.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Brush.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace {

// Not owned. It is cleared both when the pane's window is destroyed and when the object is, so it
// doesn't outlive the pane.
IBusinessWnd* g_activePane = nullptr;

using pxr9::workspace::GetWorkspaceColor;
using pxr9::workspace::WorkspaceColor;

} // namespace

// The re-request clock starts at construction, so ReRequestData refuses until a full interval has
// passed.
IBusinessWnd::IBusinessWnd(CSeparateBar* parent) : ITreeNode(parent), m_dwLastReRequest(GetTickCount()) {}

IBusinessWnd::~IBusinessWnd()
{
    // OnDestroy doesn't run for a pane that never had a window, yet such a pane can be made
    // active, so the pointer is cleared here as well.
    if (g_activePane == this)
        g_activePane = nullptr;
}

// Returns the pane that was active before; null leaves no pane active. The pointer changes before
// either pane is invalidated, so both repaint with the new state.
IBusinessWnd* IBusinessWnd::SetActiveWnd(IBusinessWnd* pane)
{
    IBusinessWnd* previous = g_activePane;
    // A further click on the active pane leaves focus and parent alone. A chart pane goes through
    // the whole activation again, so its parent is notified each time.
    if (pane != nullptr && pane == previous && pane->GetBusinessType() != kPaneChart)
        return previous;
    g_activePane = pane;
    if (previous != nullptr && previous != pane && previous->GetSafeHwnd() != nullptr)
        previous->Invalidate(FALSE);
    if (pane != nullptr && pane->GetSafeHwnd() != nullptr) {
        // A click into an edit box of another pane activates that pane: the box keeps the keyboard
        // the click gave it, so the first keys typed reach it. Otherwise (a page load among them) the
        // pane's keyboard window takes it.
        if (!pane->IsChild(CWnd::GetFocus()))
            pane->KeyboardWindow()->SetFocus();
        pane->Invalidate(FALSE);
        if (CWnd* parent = pane->GetParent(); parent != nullptr)
            parent->SendMessage(WM_PANE_ACTIVATED, 0, reinterpret_cast<LPARAM>(pane));
    }
    return previous;
}

IBusinessWnd* IBusinessWnd::GetActiveWnd()
{
    return g_activePane;
}

BOOL IBusinessWnd::CreatePane(CWnd* parent, const CRect& rect, UINT id)
{
    return Create(nullptr, nullptr, kPaneStyle, rect, parent, id);
}

// The state written here is the bare header, copied as raw bytes, with its own size as the total.
std::vector<std::uint8_t> IBusinessWnd::SaveLayout()
{
    const PaneStateHeader header = MakeHeader(kPaneStateHeaderSize);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
    return {bytes, bytes + sizeof(header)};
}

PaneStateHeader IBusinessWnd::MakeHeader(int totalSize) const
{
    PaneStateHeader header;
    header.kind = GetBusinessType();
    header.totalSize = totalSize;
    header.maximised = m_bMaximised;
    header.linkage = m_bLinkage;
    return header;
}

void IBusinessWnd::LoadLayout(std::span<const std::uint8_t> state)
{
    // Without saved state the flags and the position stay as they are.
    if (state.empty())
        return;
    // A shorter header reads its missing fields as 0; a longer one is read for its first 24 bytes.
    const std::int32_t headerSize = ReadPaneStateHeader(state).headerSize;
    // The first read only finds out how long the stored header claims to be, the second is limited
    // to that length. A negative length is raised to 0 first, since -1 cast to size_t would become
    // the largest possible size.
    const PaneStateHeader header = ReadPaneStateHeader(state, static_cast<std::size_t>(std::max(headerSize, 0)));
    m_bMaximised = header.maximised != 0 ? 1 : 0;
    m_bLinkage = header.linkage != 0 ? 1 : 0;
    UpdateSkin();
    Layout();
}

// Only a time gate: TRUE means the interval has passed and starts a new one, and nothing is
// requested here.
BOOL IBusinessWnd::ReRequestData()
{
    const DWORD now = GetTickCount();
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 0x20, or 32 ms.
    if (now - m_dwLastReRequest < static_cast<DWORD>(kReRequestIntervalMs))
        return FALSE;
    m_dwLastReRequest = now;
    return TRUE;
}

void IBusinessWnd::UpdateSkin()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

// A pane that isn't maximised goes to its node rectangle, and so does a maximised one without a
// parent.
void IBusinessWnd::Layout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (CWnd* parent = GetParent(); m_bMaximised != 0 && parent != nullptr) {
        // A maximised pane fills what its host gives the page, wherever it is laid out from.
        CRect area;
        if (const auto* host = dynamic_cast<const IPaneHost*>(parent); host != nullptr)
            area = host->MaximisedPaneRect();
        else
            parent->GetClientRect(&area);
        MoveWindow(&area);
        return;
    }
    MoveWindow(&m_rcNode);
}

int IBusinessWnd::Show(int nCmdShow)
{
    return GetSafeHwnd() != nullptr ? ShowWindow(nCmdShow) : 0;
}

int IBusinessWnd::GetSerialSize()
{
    return 1 + static_cast<int>(SaveLayout().size());
}

int IBusinessWnd::Serialize(std::vector<std::uint8_t>& out, int& sequence)
{
    const std::vector<std::uint8_t> state = SaveLayout();
    // The sequence number belongs to the caller and goes up by one, so the next pane written gets
    // the next number.
    pxr9::workspace::AppendPaneEntry(out, state, sequence++);
    // One more than the state, which counts as at least a header: 24 bytes of state give 25.
    return 1 + static_cast<int>(std::max(state.size(), std::size_t{kPaneStateHeaderSize}));
}

int IBusinessWnd::ActivateFirstPane()
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    SetActiveWnd(this);
    return 1;
}

PaneKindHistory& IBusinessWnd::History()
{
    // Created on first use, so a pane whose history isn't asked for carries none.
    if (m_pKindHistory == nullptr)
        m_pKindHistory = std::make_unique<PaneKindHistory>();
    return *m_pKindHistory;
}

int IBusinessWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    UpdateSkin();
    return 0;
}

void IBusinessWnd::OnDestroy()
{
    if (g_activePane == this)
        g_activePane = nullptr;
    // The view forgets a pane that goes (its registries of chart pages).
    if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr)
        parent->SendMessage(WM_PANE_DESTROYED, 0, reinterpret_cast<LPARAM>(this));
    CWnd::OnDestroy();
}

CRect IBusinessWnd::ContentRect() const
{
    CRect client;
    GetClientRect(&client);
    // Keeps content off the one-pixel frame: a client area of 200 by 100 leaves 198 by 98.
    if (m_bDrawFrame != 0)
        client.DeflateRect(1, 1);
    return client;
}

void IBusinessWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_bCaptionButton != 0)
        m_rcCaptionButton = CRect(cx - 18, 1, cx - 4, 15);
    else
        m_rcCaptionButton.SetRectEmpty();
}

void IBusinessWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetWorkspaceColor(WorkspaceColor::PaneBackground));
    if (m_bDrawFrame != 0) {
        const bool active = g_activePane == this && m_bActiveFrame != 0;
        CPen pen(PS_SOLID, 1, GetWorkspaceColor(active ? WorkspaceColor::ActiveFrame : WorkspaceColor::PaneFrame));
        CPen* oldPen = dc.SelectObject(&pen);
        // With the null brush, Rectangle draws the outline only and leaves the background just
        // filled.
        CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
        dc.Rectangle(&client);
        // The old objects go back before the pen is destroyed at the end of the block, as a pen
        // must not be deleted while selected.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    DrawCaptionButton(dc);
}

void IBusinessWnd::DrawCaptionButton(CDC& dc)
{
    if (m_bCaptionButton == 0 || m_rcCaptionButton.IsRectEmpty())
        return;
    const COLORREF ink = GetWorkspaceColor(WorkspaceColor::CaptionGlyph);
    // The hot value is 0 while the mouse is over the button and -1 otherwise.
    if (m_nHot == 0)
        dc.FillSolidRect(&m_rcCaptionButton, GetWorkspaceColor(WorkspaceColor::CaptionHover));
    CRect glyph = m_rcCaptionButton;
    glyph.DeflateRect(3, 3);
    CPen pen(PS_SOLID, 1, ink);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    if (m_bMaximised != 0) {
        // Restore: two overlapping boxes.
        dc.Rectangle(glyph.left, glyph.top + 3, glyph.right - 3, glyph.bottom);
        dc.MoveTo(glyph.left + 3, glyph.top + 3);
        dc.LineTo(glyph.left + 3, glyph.top);
        dc.LineTo(glyph.right, glyph.top);
        dc.LineTo(glyph.right, glyph.bottom - 3);
        dc.LineTo(glyph.right - 3, glyph.bottom - 3);
    } else {
        // Maximise: a single box with a second line under its top edge, like a title bar.
        dc.Rectangle(&glyph);
        dc.MoveTo(glyph.left, glyph.top + 1);
        dc.LineTo(glyph.right, glyph.top + 1);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void IBusinessWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // A leave request is good for one WM_MOUSELEAVE, so the flag stays set until that message
    // arrives and the next move asks again.
    if (m_bTrackingLeave == 0) {
        TrackMouseEvent(TME_LEAVE);
        m_bTrackingLeave = 1;
    }
    const int hot = m_rcCaptionButton.PtInRect(point) ? 0 : -1;
    if (hot != m_nHot) {
        m_nHot = hot;
        Invalidate(FALSE);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void IBusinessWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate(FALSE);
}

void IBusinessWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(FALSE);
}

// Posted, so the parent acts after the current handler has returned; a close request handled at
// once could destroy the pane while its own code is still running. Without a parent the request is
// dropped.
void IBusinessWnd::PostRequest(int request)
{
    if (CWnd* parent = GetParent(); parent != nullptr)
        parent->PostMessage(WM_PANE_COMMAND, static_cast<WPARAM>(request), reinterpret_cast<LPARAM>(this));
}

void IBusinessWnd::ToggleMaximised()
{
    // The flag isn't touched here; it only selects which request goes out.
    PostRequest(m_bMaximised != 0 ? pxr9::workspace::kRequestRestore : pxr9::workspace::kRequestMaximise);
}

LRESULT IBusinessWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The same message number serves both ways: sent to the pane it carries a pane command, while
    // PostRequest sends it to the parent with a request. Any other command value counts as the
    // caption button.
    if (message == WM_PANE_COMMAND) {
        if (wParam == kPaneToggleMaximised)
            ToggleMaximised();
        else if (wParam == kPaneGoBack)
            PostRequest(pxr9::workspace::kRequestBack);
        else
            OnCaptionCommand();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Sees messages for child windows too, before they are dispatched, so a click inside a child still
// activates the pane. No case swallows its message; each goes on to the base class.
BOOL IBusinessWnd::PreTranslateMessage(MSG* pMsg)
{
    using namespace pxr9::workspace;
    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_ESCAPE)
            PostRequest(kRequestBack);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetActiveWnd(this);
        // The window check keeps a click in a child from pressing the button while the hot value
        // is still set.
        if (m_nHot == 0 && pMsg->hwnd == GetSafeHwnd()) {
            m_bPressed = 1;
            Invalidate(FALSE);
        }
        break;
    case WM_LBUTTONUP:
        // The command needs both press and release on the button; letting go elsewhere just clears
        // the press.
        if (m_bPressed != 0 && m_nHot == 0)
            OnCaptionCommand();
        m_bPressed = 0;
        break;
    case WM_MOUSELEAVE:
        if (pMsg->hwnd == GetSafeHwnd()) {
            m_bTrackingLeave = 0;
            m_nHot = -1;
            m_bPressed = 0;
            Invalidate(FALSE);
        }
        break;
    default:
        break;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL IBusinessWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace pxr9::workspace;
    // The high word can hold a notification code, so only the low word is compared.
    const UINT id = LOWORD(wParam);
    switch (id) {
    case ID_PANE_CLOSE:
        PostRequest(kRequestClose);
        return TRUE;
    case ID_PANE_SPLIT_BELOW:
        PostRequest(kRequestSplitBelow);
        return TRUE;
    case ID_PANE_SPLIT_BESIDE:
        PostRequest(kRequestSplitBeside);
        return TRUE;
    case ID_PAGE_QUOTE_LIST:
        PostRequest(kRequestQuoteWindow);
        return TRUE;
    case ID_PAGE_KLINE:
        PostRequest(kRequestKLine);
        return TRUE;
    case ID_PAGE_INTRADAY:
        PostRequest(kRequestIntraday);
        return TRUE;
    case ID_PAGE_TICK:
        PostRequest(kRequestTick);
        return TRUE;
    case ID_PANE_QUOTE_BOARD:
        // A pane that already is the quote board posts nothing, but the command still counts as
        // handled.
        if (GetBusinessType() != kPaneQuoteBoard)
            PostRequest(kRequestQuoteBoard);
        return TRUE;
    default:
        break;
    }
    // The edge panes, the full-screen toolbar and the news are the main view's: posted on to it.
    if ((id >= ID_PAGE_EDGE_FIRST && id <= ID_PAGE_EDGE_LAST) || id == ID_PAGE_HIDE_FLOATING_TOOLBAR ||
        id == ID_PAGE_NEWS) {
        if (CWnd* parent = GetParent(); parent != nullptr)
            parent->PostMessage(WM_COMMAND, id, 0);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}
