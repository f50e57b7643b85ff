/*
 * Hosts a grid of windowless trade tiles in one child window with its own scroll bar and a small
 * tip window. A size change goes through RecalcLayout, which takes the grid and the scroll range,
 * and then PlaceTiles, which gives the tiles their rectangles and updates the range of visible
 * products. Scrolling goes through SetScroll to the same PlaceTiles. Mouse input first finds the
 * tile under the pointer, then reaches it in the tile's own coordinates. Hover and press are kept
 * as tile indexes, but the selection as a product index, so it outlives a scroll. The owner hears
 * of range moves by posted messages.
 */
#include "quotes/tiles/TradeVirtualWnd.h"

#include "quotes/tiles/TradeCell.h"
#include "ui/TradeDraw.h"
#include "quotes/tiles/logic/TileLooks.h"

#include "foundation/ColorManager.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/ClipVisibility.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"

#include <algorithm>
#include <cstdlib>

using namespace pxr9::tradetiles;

namespace {

// A range notice follows a scroll of at least this many pixels (a wheel turn: more than 2).
constexpr int kRangeNoticeMove = 3;
// The room the tip leaves beside its text, both sides together.
constexpr int kTipPadding = 12;
constexpr UINT kTipTextFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// Asked anew at every paint, so a theme change needs only a repaint.
bool LightTheme()
{
    return CColorManager::GetInstance()->IsLightTheme();
}

} // namespace

// --- Tip -----------------------------------------------------------------------------------------

BOOL CDlgTips::Create(CWnd* parent)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 60, 20), parent, 0);
}

// The old timer goes first: a tip shown again gets its full time, and a hidden one leaves no timer
// behind.
void CDlgTips::ShowTip(bool show, const CString& text)
{
    m_text = text;
    KillTimer(kHideTimer);
    if (show) {
        Invalidate(FALSE);
        SetTimer(kHideTimer, kShowMs, nullptr);
        ShowWindow(SW_SHOW);
    } else {
        ShowWindow(SW_HIDE);
    }
}

// Measures with the font OnPaint uses, so the width fits the text as drawn. The window must exist,
// because the text is measured on its own DC.
int CDlgTips::TextWidth(const CString& text)
{
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(CTradeDraw::GetInstance()->TipFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(previous);
    return width;
}

void CDlgTips::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHideTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, and the tip needs a single shot.
    KillTimer(kHideTimer);
    ShowWindow(SW_HIDE);
}

void CDlgTips::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, TileColoursOf(LightTheme()).tipBackground);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont* previous = dc.SelectObject(CTradeDraw::GetInstance()->TipFont());
    CRect band = TextBand();
    dc.DrawText(m_text, &band, kTipTextFormat);
    dc.SelectObject(previous);
}

// A band 20 pixels high around the vertical middle: a client 30 high gives 5 to 25. OnPaint and
// GetPaintedCaption both take it, so the reported box is the painted one.
CRect CDlgTips::TextBand() const
{
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    return {0, h / 2 - 10, client.right, h / 2 + 10};
}

pxr9::gui::PaintedCaption CDlgTips::GetPaintedCaption() const
{
    return {m_text, CTradeDraw::GetInstance()->TipFont(), TextBand(), kTipTextFormat};
}

// --- Host ----------------------------------------------------------------------------------------

CTradeVirtualWnd::CTradeVirtualWnd()
{
    MapMessage(WM_CLEAR_COMBO_SELECTIONS,
               [this](WPARAM, LPARAM) { return static_cast<LRESULT>(ClearComboSelections()); });
}

// The window goes while the members still exist, since messages sent during its destruction can
// reach the handlers here.
CTradeVirtualWnd::~CTradeVirtualWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CTradeVirtualWnd::Create(const RECT& rect, CWnd* parent)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, parent,
                        kControlId);
}

// Runs inside Create; -1 makes the creation fail. The scroll bar and the tip come before
// RecalcLayout, which already sets the scroll bar's range.
int CTradeVirtualWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_scrollBar.Create(WS_CHILD | SBS_VERT, CRect(), this, kScrollBarId))
        return -1;
    SCROLLINFO zero{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    m_scrollBar.SetScrollInfo(&zero, FALSE);
    if (!m_tip.Create(this))
        return -1;
    m_tip.ShowWindow(SW_HIDE);
    RecalcLayout();
    return 0;
}

bool CTradeVirtualWnd::IsScrollBarShown() const
{
    return m_scrollBarShown;
}

// Null for an index out of range. Callers count on this for -1, which stands for no hovered,
// pressed or selected tile.
CTradeCell* CTradeVirtualWnd::TileAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_tiles.size()))
        return nullptr;
    return m_tiles[static_cast<std::size_t>(index)];
}

// Can be null when no window was set and there is no parent, so callers test the result and its
// handle.
CWnd* CTradeVirtualWnd::NotifyTarget()
{
    return m_notifyWnd != nullptr ? m_notifyWnd : GetParent();
}

// Before the bar exists the call changes nothing, not even m_scrollBarShown, which painting and
// hit tests read to leave the bar's strip out.
void CTradeVirtualWnd::ShowScrollBarCtl(bool show)
{
    if (m_scrollBar.GetSafeHwnd() == nullptr)
        return;
    m_scrollBarShown = show;
    if (show) {
        CRect client;
        GetClientRect(&client);
        m_scrollBar.MoveWindow(client.right - kHostScrollBarWidth, client.top + m_scrollBarTop, kHostScrollBarWidth,
                               std::max(client.bottom - client.top - m_scrollBarTop, 0));
        m_scrollBar.ShowWindow(SW_SHOW);
    } else {
        m_scrollBar.ShowWindow(SW_HIDE);
    }
}

void CTradeVirtualWnd::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_grid = ComputeHostGrid(client, m_scrollBarShown, m_tileWidth, m_tileHeight, m_productCount);
    if (m_grid.scrolls) {
        m_scroll.maximum = m_grid.scrollMaximum;
        m_scroll.page = client.Height();
        // Keeps the position valid after the window grew or products left: with a maximum of 1000
        // and a page of 400, a position of 700 becomes 600. The inner max keeps the upper bound
        // from falling below 0, which std::clamp does not allow.
        m_scroll.position = std::clamp(m_scroll.position, 0, std::max(m_scroll.maximum - m_scroll.page, 0));
        ShowScrollBarCtl(true);
    } else {
        m_scroll = ScrollState{0, client.Height(), 0, 0};
        ShowScrollBarCtl(false);
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, m_scroll.maximum, static_cast<UINT>(std::max(m_scroll.page, 0)),
                    m_scroll.position,  0};
    m_scrollBar.SetScrollInfo(&info, TRUE);
    PlaceTiles();
    // Setting a running timer again restarts it, so a burst of layouts ends in one clearing of the
    // combo selections, after the last of them.
    SetTimer(kComboTimer, kComboMs, nullptr);
    Invalidate(FALSE);
}

// GetSelectedIndex depends on the visible range, so it is read before and after the range changes.
// With product 7 selected, a first visible product moving from 4 to 6 moves the selection from
// tile 3 to tile 1, and the focus calls follow. If the product scrolls out, no tile is selected,
// but m_selectedProduct stays and the selection returns with it.
void CTradeVirtualWnd::PlaceTiles()
{
    CRect client;
    GetClientRect(&client);
    const TilePlacement placement = pxr9::tradetiles::PlaceTiles(
        client, m_grid, m_scroll.position, m_tileWidth, m_tileHeight, m_productCount, static_cast<int>(m_tiles.size()));
    // Tile k shows product firstVisible + k: the selected product's tile moves with a scroll.
    const int selectedBefore = GetSelectedIndex();
    m_firstVisible = placement.firstVisible;
    m_lastVisible = placement.lastVisible;
    if (const int selected = GetSelectedIndex(); selected != selectedBefore) {
        if (CTradeCell* previous = TileAt(selectedBefore))
            previous->OnKillFocus();
        if (CTradeCell* tile = TileAt(selected))
            tile->OnSetFocus();
    }
    for (std::size_t k = 0; k < m_tiles.size(); ++k) {
        CTradeCell* tile = m_tiles[k];
        const CRect& rect = placement.tileRects[k];
        // An empty rectangle marks a tile without a place. It is hidden, so painting, hover and
        // GetPaintedTexts pass over it.
        if (!rect.IsRectEmpty()) {
            tile->MoveWindow(rect);
            tile->SetVisible(TRUE, TRUE);
        } else {
            tile->MoveWindow(CRect());
            tile->SetVisible(FALSE, TRUE);
        }
    }
}

// Takes a tile index but stores the product index. The previous tile must lose its focus before
// m_selectedProduct changes, because it is found through that field. A bad index leaves the
// selection alone.
BOOL CTradeVirtualWnd::SelectCell(int index)
{
    CTradeCell* tile = TileAt(index);
    if (tile == nullptr)
        return FALSE;
    if (CTradeCell* previous = TileAt(GetSelectedIndex()))
        previous->OnKillFocus();
    m_selectedProduct = m_firstVisible + index;
    tile->OnSetFocus();
    return TRUE;
}

// -1 when the selected product lies outside the visible range, whose last index is included.
int CTradeVirtualWnd::GetSelectedIndex() const
{
    if (m_selectedProduct < m_firstVisible || m_selectedProduct > m_lastVisible)
        return -1;
    return m_selectedProduct - m_firstVisible;
}

void CTradeVirtualWnd::ShowTip(bool show, const CString& text, const RECT& rect)
{
    if (m_tip.GetSafeHwnd() == nullptr)
        return;
    // The tip is as wide as its text needs (the English texts are longer than the Chinese ones).
    CRect placed(rect);
    // Only widens the given rectangle: from 100 to 160 with a text of 90, the right edge moves to
    // 202.
    placed.right = std::max(placed.right, placed.left + m_tip.TextWidth(text) + kTipPadding);
    CRect client;
    GetClientRect(&client);
    // Shifts a tip that passes the right edge to the left, but not beyond the client's left edge.
    // With a client 180 wide, 100 to 202 moves by -22 to 78 to 180; a tip from 100 to 400 moves by
    // only -100 and keeps the start of its box in view.
    if (placed.right > client.right)
        placed.OffsetRect(std::max(client.right - placed.right, client.left - placed.left), 0);
    m_tip.MoveWindow(&placed, FALSE);
    m_tip.ShowTip(show, text);
}

int CTradeVirtualWnd::ClearComboSelections()
{
    for (CTradeCell* tile : m_tiles)
        tile->ClearComboSelections();
    return 0;
}

// A tile's UpdateSkin only asks for a repaint; taking the button skins again is the work of
// RefreshButtonSkins.
void CTradeVirtualWnd::UpdateSkins()
{
    for (CTradeCell* tile : m_tiles)
        tile->UpdateSkin();
}

// Turns each box from tile to host coordinates and cuts it to the part of the tile in view. For a
// tile at (10, 50), a box from (5, 5) to (45, 20) becomes (15, 55) to (55, 70); with the client
// ending at 60, its bottom is cut to 60.
std::vector<pxr9::gui::PaintedCaption> CTradeVirtualWnd::GetPaintedTexts() const
{
    CRect client;
    GetClientRect(&client);
    if (m_scrollBarShown)
        client.right -= kHostScrollBarWidth;
    std::vector<pxr9::gui::PaintedCaption> texts;
    for (const CTradeCell* tile : m_tiles) {
        if (!tile->IsShownFlag())
            continue;
        CRect shown;
        shown.IntersectRect(tile->GetRect(), client);
        for (pxr9::gui::PaintedCaption text : tile->GetPaintedTexts()) {
            text.box.OffsetRect(tile->GetRect().TopLeft());
            text.box.IntersectRect(text.box, shown);
            texts.push_back(text);
        }
    }
    return texts;
}

void CTradeVirtualWnd::OnPaint()
{
    // The tiles paint straight into the window's picture, which shows only once the paint ends;
    // the paint is clipped to the invalid area, and a tile outside it is not painted at all.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_scrollBarShown)
        client.right -= kHostScrollBarWidth;
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&client);
    dc.FillSolidRect(&client, TileColoursOf(LightTheme()).hostBackground);
    for (CTradeCell* tile : m_tiles) {
        if (!tile->IsShownFlag() || !pxr9::gui::IsRectVisible(dc, tile->GetRect()))
            continue;
        const CPoint previous = dc.GetViewportOrg();
        // Lets the tile paint from its own (0, 0). The offset is added to the origin already set,
        // which is put back afterwards so that offsets do not add up from tile to tile.
        dc.SetViewportOrg(previous.x + tile->GetRect().left, previous.y + tile->GetRect().top);
        tile->OnPaint(&dc);
        dc.SetViewportOrg(previous);
    }
    dc.RestoreDC(saved);
    // Runs for hidden tiles and those outside the invalid area too, which the loop above skips.
    for (CTradeCell* tile : m_tiles)
        tile->RepositionAttachedWindows();
}

void CTradeVirtualWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
    RangeMoved();
}

// Posts the move at once with lParam 0 and, with idle refresh on, restarts the idle timer. A run
// of scrolls therefore gives several such notices but one with lParam 1, sent by OnTimer after the
// moves pause.
void CTradeVirtualWnd::RangeMoved()
{
    if (CWnd* target = NotifyTarget(); target != nullptr && target->GetSafeHwnd() != nullptr)
        target->PostMessage(WM_TRADECELL_ACTION, 1, 0);
    if (m_idleRefresh)
        SetTimer(kIdleTimer, kIdleMs, nullptr);
}

// Updates the state and the bar but moves no tile; callers run PlaceTiles afterwards. Only the
// lower bound is held here.
void CTradeVirtualWnd::SetScroll(int position)
{
    m_scroll.position = std::max(position, 0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, m_scroll.position, 0};
    m_scrollBar.SetScrollInfo(&info, TRUE);
}

void CTradeVirtualWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    static_cast<void>(pScrollBar);
    // The order is that of the Windows SB_ codes, from SB_LINEUP (0) to SB_BOTTOM (7), as the code
    // is the index. SB_ENDSCROLL (8) falls outside and becomes Other.
    static constexpr ScrollRequest kRequests[] = {
        ScrollRequest::LineUp,        ScrollRequest::LineDown,   ScrollRequest::PageUp, ScrollRequest::PageDown,
        ScrollRequest::ThumbPosition, ScrollRequest::ThumbTrack, ScrollRequest::Top,    ScrollRequest::Bottom,
    };
    const ScrollRequest request = nSBCode < std::size(kRequests) ? kRequests[nSBCode] : ScrollRequest::Other;
    ScrollState state = m_scroll;
    // The message carries only 16 bits of the thumb position; the scroll bar gives it in full.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (m_scrollBar.GetScrollInfo(&info, SIF_TRACKPOS))
        state.trackPosition = info.nTrackPos;
    const int before = m_scroll.position;
    SetScroll(ScrollTarget(request, state, m_tileHeight + kTileGap, static_cast<int>(nPos)));
    PlaceTiles();
    Invalidate(FALSE);
    if (std::abs(m_scroll.position - before) >= kRangeNoticeMove)
        RangeMoved();
}

BOOL CTradeVirtualWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    static_cast<void>(nFlags);
    static_cast<void>(pt);
    const int before = m_scroll.position;
    SetScroll(WheelTarget(m_scroll, m_tileHeight + kTileGap, zDelta));
    // For whole pixels, more than 2 is the same limit as the "at least 3" in OnVScroll.
    if (std::abs(m_scroll.position - before) > kRangeNoticeMove - 1) {
        PlaceTiles();
        Invalidate(FALSE);
        RangeMoved();
    }
    return TRUE;
}

CPoint CTradeVirtualWnd::ToTile(int index, CPoint point) const
{
    const CTradeCell* tile = TileAt(index);
    if (tile == nullptr)
        return point;
    return {point.x - tile->GetRect().left, point.y - tile->GetRect().top};
}

// Sets m_hover and sends the tiles their leave and enter calls, only when the index changes.
// Windows drops a leave request once it has fired, so m_tracking tells when to ask again.
void CTradeVirtualWnd::TrackHover(CPoint point)
{
    if (!m_tracking) {
        TrackMouseEvent(TME_LEAVE);
        m_tracking = true;
    }
    if (m_tiles.empty())
        return;
    // The limit keeps a point right of the last column out of the next row: with 3 columns at
    // steps of 100, x = 350 gives 3, which would be the first tile of the second row, and is held
    // at 2. The index is only a candidate; the rectangle test below rejects gaps and margins.
    const int column = std::min(point.x / (m_tileWidth + kTileGap), std::max(m_grid.columns - 1, 0));
    const int row = point.y / (m_tileHeight + kTileGap);
    int index = column + m_grid.columns * row;
    const CTradeCell* tile = TileAt(index);
    if (tile == nullptr || !tile->IsShownFlag() || !tile->GetRect().PtInRect(point))
        index = -1;
    if (index != m_hover) {
        if (CTradeCell* previous = TileAt(m_hover))
            previous->OnMouseLeave();
        m_hover = index;
        if (CTradeCell* next = TileAt(m_hover))
            next->OnMouseEnter();
    }
}

void CTradeVirtualWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    static_cast<void>(nFlags);
    TrackHover(point);
    if (CTradeCell* tile = TileAt(m_hover)) {
        const CPoint local = ToTile(m_hover, point);
        tile->OnMouseMove(local.x, local.y);
    }
    // The drag follows the pressed tile, not the hovered one, and the handler gets the pointer and
    // the tile's rectangle in screen coordinates.
    if (CTradeCell* pressed = TileAt(m_pressed);
        pressed != nullptr && m_dragHandler != nullptr && m_dragHandler->IsDraggingCell()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        CRect rect = pressed->GetRect();
        ClientToScreen(&rect);
        rect.DeflateRect(1, 1);
        m_dragHandler->DragCellMove(screen.x, screen.y, rect.left, rect.top, rect.right, rect.bottom);
    }
}

void CTradeVirtualWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    static_cast<void>(nFlags);
    if (GetFocus() != this)
        SetFocus();
    // The press finds its tile at its own point: no move comes before it when the tiles appeared or
    // moved under a still pointer.
    TrackHover(point);
    CTradeCell* tile = TileAt(m_hover);
    if (tile == nullptr)
        return;
    // With the capture, the release arrives even when the pointer has left the window;
    // ReleasePressedTile gives it back.
    SetCapture();
    m_pressed = m_hover;
    SelectCell(m_pressed);
    const CPoint local = ToTile(m_pressed, point);
    tile->OnLButtonDown(local.x, local.y);
    // CanDrag refuses points on a trade button, so a press there starts no drag.
    if (tile->CanDrag(local.x, local.y) && m_dragHandler != nullptr) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_dragHandler->BeginDragCell(screen.x, screen.y, local.x, local.y);
    }
}

void CTradeVirtualWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    static_cast<void>(nFlags);
    if (!ReleasePressedTile(point, &CTradeCell::OnLButtonUp))
        return;
    // ReleaseCapture in ReleasePressedTile sends WM_CAPTURECHANGED at once, so OnCaptureChanged
    // may already have dropped the cell. A drop follows here only if the handler still reports a
    // drag.
    if (m_dragHandler != nullptr && m_dragHandler->IsDraggingCell()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_dragHandler->DropCell(screen.x, screen.y, 0);
    }
}

void CTradeVirtualWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    static_cast<void>(nFlags);
    TrackHover(point);
    CTradeCell* tile = TileAt(m_hover);
    if (tile == nullptr)
        return;
    SelectCell(m_hover);
    const CPoint local = ToTile(m_hover, point);
    tile->OnLButtonDblClk(local.x, local.y);
    if (tile->IsEmptyPoint(local.x, local.y)) {
        // The message carries the address of this local pointer, so it must be sent, not posted:
        // the variable has to live until the owner is done.
        CTradeCell* pointer = tile;
        if (CWnd* target = NotifyTarget(); target != nullptr && target->GetSafeHwnd() != nullptr)
            target->SendMessage(WM_TRADECELL_ACTION, 0, reinterpret_cast<LPARAM>(&pointer));
    }
}

// Tests the point of the last right press against the tile selected now; false when no tile is
// selected.
bool CTradeVirtualWnd::SelectedTileKeptRightPress() const
{
    const int selected = GetSelectedIndex();
    const CTradeCell* tile = TileAt(selected);
    if (tile == nullptr)
        return false;
    const CPoint local = ToTile(selected, m_rightPress);
    return tile->IsOnTradeButton(local.x, local.y) != FALSE;
}

void CTradeVirtualWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Stored first, because the parent handles NM_RCLICK below before this method returns and may
    // ask SelectedTileKeptRightPress then.
    m_rightPress = point;
    OnMouseMove(nFlags, point);
    if (CTradeCell* tile = TileAt(m_hover)) {
        SetCapture();
        m_pressed = m_hover;
        SelectCell(m_pressed);
        const CPoint local = ToTile(m_pressed, point);
        tile->OnRButtonDown(local.x, local.y);
    }
    CRect client;
    GetClientRect(&client);
    if (m_scrollBarShown)
        client.right -= kHostScrollBarWidth;
    // A press on the scroll bar's strip gives no notice; one on empty ground beside the tiles
    // does.
    if (!client.PtInRect(point))
        return;
    if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr) {
        NMHDR header{m_hWnd, kControlId, NM_RCLICK};
        parent->SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&header));
    }
}

void CTradeVirtualWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    static_cast<void>(nFlags);
    ReleasePressedTile(point, &CTradeCell::OnRButtonUp);
}

// Shared by both mouse buttons, so the first release ends the press and a second one returns
// false. m_pressed is cleared before the tile is called, so a nested release finds no pressed
// tile.
bool CTradeVirtualWnd::ReleasePressedTile(CPoint point, void (CTradeCell::*release)(int, int))
{
    CTradeCell* tile = TileAt(m_pressed);
    if (tile == nullptr)
        return false;
    const CPoint local = ToTile(m_pressed, point);
    m_pressed = -1;
    (tile->*release)(local.x, local.y);
    ReleaseCapture();
    return true;
}

// Losing the capture also ends a running drag. The message brings no point, so the cursor is read,
// already in screen coordinates.
void CTradeVirtualWnd::OnCaptureChanged(CWnd* pWnd)
{
    static_cast<void>(pWnd);
    if (m_dragHandler != nullptr && m_dragHandler->IsDraggingCell()) {
        CPoint cursor;
        GetCursorPos(&cursor);
        m_dragHandler->DropCell(cursor.x, cursor.y, 0);
    }
}

void CTradeVirtualWnd::OnMouseLeave()
{
    m_tracking = false;
    if (CTradeCell* tile = TileAt(m_hover))
        tile->OnMouseLeave();
    m_hover = -1;
}

BOOL CTradeVirtualWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (CTradeCell* tile = TileAt(m_hover); tile != nullptr && tile->OnSetCursor(pWnd, nHitTest, message))
        return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CTradeVirtualWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kComboTimer) {
        KillTimer(kComboTimer);
        ClearComboSelections();
        return;
    }
    if (nIDEvent == kIdleTimer) {
        KillTimer(kIdleTimer);
        // The setting is tested again, since it may have been switched off after the timer
        // started.
        if (CWnd* target = NotifyTarget(); m_idleRefresh && target != nullptr && target->GetSafeHwnd() != nullptr)
            target->PostMessage(WM_TRADECELL_ACTION, 1, 1);
        return;
    }
    CWnd::OnTimer(nIDEvent);
}
