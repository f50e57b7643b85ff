// CGridCtrl: scroll bars, scrolling, the grid's timers and the paged mode in which the rows on
// screen show a part of the owner's list chosen by the vertical scroll position.

#include "ui/GridCtrl.h"

#include "ui/GridPaging.h"
#include "ui/GridScrollArea.h"
#include "ui/GridTitleTip.h"

#include "foundation/DataBase.h"

#include <algorithm>

namespace {

// OnTimer tells the grid's timers apart by these ids, so they have to stay distinct. The two
// request timers end in the same RequestRows call but run apart, so restarting one leaves the
// other's wait alone.
constexpr UINT kFlashTimer = 123;
constexpr UINT kRequestTimer = 124;
constexpr UINT kResizeRequestTimer = 125;
constexpr UINT kAutoScrollTimer = 513;
// Delays are in milliseconds and count from the last restart, not from the first scroll step.
constexpr UINT kRequestDelay = 1000;
constexpr UINT kResizeRequestDelay = 500;
constexpr int kOwnBarWidth = 16;
// A column flashes when its cell in row m_nKeyRow carries this item data; FlashColumn looks for
// it.
constexpr LPARAM kFlashFieldId = 1;
constexpr UINT kFlashInterval = 2000;
// These values travel as the WPARAM of WM_DATA_NOTIFY. The parent can tell a first row changed by
// a reset or by ScrollToRow from one changed by the scroll bar.
constexpr WPARAM kFirstRowReset = 1;
constexpr WPARAM kFirstRowScrolled = 3;

// WM_SIZE may come back while it is handled (the scroll bars change the client area).
bool g_bInSize = false;

} // namespace

// The position is read through SCROLLINFO because it holds 32 bits. The window's bar is asked even
// when the grid's own bar is the one on screen, which works because SetScrollPos32 moves both.
int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos)
{
    SCROLLINFO info{sizeof(SCROLLINFO), static_cast<UINT>(bGetTrackPos ? SIF_TRACKPOS : SIF_POS), 0, 0, 0, 0, 0};
    GetScrollInfo(nBar, &info);
    return bGetTrackPos ? info.nTrackPos : info.nPos;
}

void CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    // The stored top left cell belongs to the old position, so it is dropped before the bars move.
    m_idTopLeftCell = CCellID();
    if (nBar == SB_VERT && m_ownVertBar.GetSafeHwnd() != nullptr) {
        m_ownVertBar.SetScrollPos(nPos, bRedraw);
    }
    // Windows limits the position to the range less the page. With a range of 0 to 999 and a page
    // of 300, a request for 800 ends at 700, so callers that need the true position read it back.
    SetScrollPos(nBar, nPos, bRedraw);
}

void CGridCtrl::ResetScrollBars()
{
    if (m_bPagedMode) {
        ResetPagedScrollBars();
    } else {
        ResetUnpagedScrollBars();
    }
}

namespace {

pxr9::ui::ScrollAreaInput AreaInput(CSize client, int barState, int fixedWidth, int fixedHeight, int totalWidth,
                                    int totalHeight, bool usesWindowHorzBar, bool paged)
{
    pxr9::ui::ScrollAreaInput input;
    input.client = client;
    input.barState = barState;
    input.fixedWidth = fixedWidth;
    input.fixedHeight = fixedHeight;
    input.totalWidth = totalWidth;
    input.totalHeight = totalHeight;
    input.usesWindowHorzBar = usesWindowHorzBar;
    // In paged mode the measurement reserves the width of the vertical bar whether or not the list
    // needs to scroll.
    input.alwaysMakeRoomForVertBar = paged;
    input.vertBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    input.horzBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    input.borderWidth = GetSystemMetrics(SM_CXBORDER);
    input.borderHeight = GetSystemMetrics(SM_CYBORDER);
    return input;
}

} // namespace

// The bar is enabled and shown together, or disabled and hidden together. Until its window has
// been created the call does nothing.
void CGridCtrl::ShowOwnScrollBar(bool bShow)
{
    if (m_ownVertBar.GetSafeHwnd() == nullptr) {
        return;
    }
    m_ownVertBar.EnableWindow(bShow);
    m_ownVertBar.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Gives the window's bar and the grid's own bar the same range and page, so that a position means
// the same on both. Callers set m_nVScrollMax first, as the range is taken from it.
void CGridCtrl::ApplyVertRange(int nPage)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, m_nVScrollMax, 0, 0, 0};
    // The height is raised to at least 0 before the cast, since a negative value would turn into a
    // huge unsigned page.
    info.nPage = m_nVScrollMax < 1 ? 0 : static_cast<UINT>(std::max(nPage, 0));
    SetScrollInfo(SB_VERT, &info, TRUE);
    if (m_ownVertBar.GetSafeHwnd() != nullptr) {
        m_ownVertBar.SetScrollInfo(&info, TRUE);
    }
}

void CGridCtrl::ResetUnpagedScrollBars()
{
    m_idTopLeftCell = CCellID();
    if (!m_bAllowDraw || m_hWnd == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // An empty client area gives nothing to measure, so ranges and positions stay as they were.
    if (client.IsRectEmpty()) {
        return;
    }
    const pxr9::ui::ScrollArea area =
        pxr9::ui::MeasureScrollArea(AreaInput(client.Size(), m_nBarState, GetFixedColumnWidth(), GetFixedRowHeight(),
                                              GetVirtualWidth(), GetVirtualHeight(), m_bUseWindowHorzBar, false));
    if (area.empty) {
        if (m_bUseWindowHorzBar) {
            EnableScrollBar(SB_HORZ, 3);
        }
        if (m_ownVertBar.GetSafeHwnd() != nullptr) {
            m_ownVertBar.EnableWindow(FALSE);
        }
        return;
    }
    // Ranges start at 0 and include their last value, hence the minus one: 1000 pixels of content
    // give 0 to 999. A maximum of 0 stands for no scrolling.
    m_nVScrollMax = area.NeedsVertScroll() ? area.neededHeight - 1 : 0;
    ShowOwnScrollBar(area.NeedsVertScroll());
    m_nHScrollMax = area.NeedsHorzScroll() ? area.neededWidth - 1 : 0;
    if (m_bUseWindowHorzBar) {
        // The flag is kept because the next measurement takes it as input and EnsureVisible tests
        // it. It is up to date before ShowScrollBar, which can change the client area and so bring
        // OnSize in.
        m_nBarState =
            area.NeedsHorzScroll() ? (m_nBarState | pxr9::ui::kHorzBarShown) : (m_nBarState & ~pxr9::ui::kHorzBarShown);
        EnableScrollBar(SB_HORZ, area.NeedsHorzScroll() ? 0 : 3);
        ShowScrollBar(SB_HORZ, area.NeedsHorzScroll());
    }
    SCROLLINFO horz{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, m_nHScrollMax, 0, 0, 0};
    horz.nPage = m_nHScrollMax < 1 ? 0 : static_cast<UINT>(area.usable.Width());
    SetScrollInfo(SB_HORZ, &horz, TRUE);
    if (!m_bUseWindowHorzBar) {
        // With no horizontal bar of its own, the grid hands the range to its owner. The structure
        // lives on the stack, so the owner may use the pointer only while it handles the message.
        SCROLLINFO owner{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 100, 0, 0};
        owner.nMax = pxr9::ui::OwnerHorzScrollRange(m_nHScrollMax, GetFixedColumnWidth(), area.usable.right);
        SendToOwner(WM_GRID_HSCROLL_INFO, reinterpret_cast<WPARAM>(&owner), 0);
    }
    ApplyVertRange(area.usable.Height());
    // The window's vertical bar stays hidden and only stores range and position; the user sees
    // m_ownVertBar. Hiding comes after ApplyVertRange because setting a range can make Windows
    // show the bar again.
    ShowScrollBar(SB_VERT, FALSE);
    PlaceOwnScrollBar();
}

// Works out the bars for a list longer than the grid. The vertical bar counts pixels of the
// owner's whole list, while the horizontal one counts columns, so the two maxima are in different
// units.
void CGridCtrl::ResetPagedScrollBars()
{
    m_idTopLeftCell = CCellID();
    m_nColumnOffset = 0;
    if (!m_bAllowDraw || m_hWnd == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) {
        return;
    }
    // Without list rows or grid rows there is nothing to page through. A positive first row number
    // goes back to 1; zero or a negative number is left as it is.
    if (m_nTotalRowCount == 0 || m_nRows <= m_nFixedRows) {
        ShowOwnScrollBar(false);
        if (m_nFirstRowNumber > 0) {
            m_nFirstRowNumber = 1;
        }
        return;
    }
    const pxr9::ui::ScrollArea area =
        pxr9::ui::MeasureScrollArea(AreaInput(client.Size(), m_nBarState, GetFixedColumnWidth(), GetFixedRowHeight(),
                                              GetVirtualWidth(), GetVirtualHeight(), m_bUseWindowHorzBar, true));
    if (area.empty) {
        ShowOwnScrollBar(false);
        return;
    }
    // A height of at least 1 keeps the calculations below from working with a zero or negative row
    // height.
    const int rowHeight = std::max(FirstNonFixedRowHeight(), 1);
    // The height is based on m_nTotalRowCount, not on m_nRows, because the grid holds only the
    // rows of the current page.
    const int neededHeight = pxr9::ui::PagedListHeight(m_nTotalRowCount, rowHeight, area.usable.Height());
    if (area.usable.Height() < neededHeight) {
        ShowOwnScrollBar(true);
        m_nVScrollMax = neededHeight - 1;
    } else {
        ShowOwnScrollBar(false);
        if (m_nFirstRowNumber > 0) {
            m_nFirstRowNumber = 1;
        }
        m_nVScrollMax = 0;
    }
    m_nHScrollMax = 0;
    if (area.NeedsHorzScroll()) {
        // The maximum is the number of columns less the index of the last visible one. With 12
        // columns and column 8 the last in view it is 4, so the bar has positions 0 to 4.
        m_nHScrollMax = std::max(m_nCols - GetVisibleNonFixedCellRange(nullptr, TRUE).GetMaxCol(), 0);
        if (m_bUseWindowHorzBar) {
            m_nBarState |= pxr9::ui::kHorzBarShown;
            EnableScrollBar(SB_HORZ, 0);
        }
    }
    if (m_bKeepPagedHorzBar) {
        // A reset normally returns to the first column. With m_bKeepPagedHorzBar it starts in the
        // middle of the range instead; a maximum of 7 gives an offset of 3.
        m_nColumnOffset = m_nHScrollMax / 2;
    }
    // A page of 1 keeps the last position equal to the maximum, so each column step can be
    // reached.
    SCROLLINFO horz{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, m_nHScrollMax, 1, 0, 0};
    SetScrollInfo(SB_HORZ, &horz, TRUE);
    SetScrollPos(SB_HORZ, m_nColumnOffset, TRUE);
    if (!m_bUseWindowHorzBar) {
        SCROLLINFO owner{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(0, m_nHScrollMax), 1, 0, 0};
        SendToOwner(WM_GRID_HSCROLL_INFO, reinterpret_cast<WPARAM>(&owner), 0);
    }
    ApplyVertRange(area.usable.Height());
    if (m_nVScrollMax > 0) {
        // ApplyVertRange does not set a position, so the old one survives unless the new range
        // forces it down. The first row number is therefore worked out again, and the parent hears
        // of it only if it changed.
        const int first = pxr9::ui::FirstRowNumberAt(GetScrollPos32(SB_VERT), rowHeight);
        if (first != m_nFirstRowNumber) {
            m_nFirstRowNumber = first;
            PostFirstRowChanged(kFirstRowReset);
        }
    }
    ShowScrollBar(SB_VERT, FALSE);
    if (!m_bKeepPagedHorzBar) {
        ShowScrollBar(SB_HORZ, FALSE);
    }
    // Cleared once more, since the measuring above may have stored a cell that does not fit the
    // new column offset.
    m_idTopLeftCell = CCellID();
    PlaceOwnScrollBar();
}

// The message is posted, so the parent handles it after the current scroll step is over. It says
// only what kind of change happened; the row number itself is in m_nFirstRowNumber.
void CGridCtrl::PostFirstRowChanged(WPARAM kind)
{
    if (CWnd* pParent = GetParent(); pParent != nullptr) {
        pParent->PostMessage(WM_DATA_NOTIFY, kind, 0);
    }
}

void CGridCtrl::PlaceOwnScrollBar()
{
    if (m_ownVertBar.GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int top = client.top + (m_bOwnBarBelowFixedRows ? GetFixedRowHeight() : 0);
    // The bar sits inside the client area at its right edge: a client 300 wide puts it at 284. If
    // the fixed rows are taller than the client, its height becomes 0 rather than negative.
    m_ownVertBar.MoveWindow(client.right - kOwnBarWidth, top, kOwnBarWidth, std::max(client.bottom - top, 0));
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    if (g_bInSize) {
        return;
    }
    g_bInSize = true;
    // Editing ends before the layout changes, while the cell being edited is still where the user
    // saw it.
    EndEditing();
    CWnd::OnSize(nType, cx, cy);
    if (m_bPagedMode) {
        if (CWnd* pParent = GetParent(); pParent != nullptr) {
            // Sent rather than posted, so whatever the parent changes in the grid in reply is in
            // place before ResetScrollBars measures it.
            pParent->SendMessage(WM_GRID_PAGED_RESIZE, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        }
    }
    ResetScrollBars();
    g_bInSize = false;
    // The reset can return early without placing the bar, so it is placed again for the new size.
    PlaceOwnScrollBar();
    if (m_bPagedMode) {
        const CGridCellRange visible = GetVisibleNonFixedCellRange();
        if (visible.IsValid() && visible.GetMinRow() != 0) {
            // While the user drags the window border each size message restarts the wait, and the
            // rows are requested once the size has settled.
            RestartTimer(kResizeRequestTimer, kResizeRequestDelay);
        }
    }
}

void CGridCtrl::HideTitleTip()
{
    if (m_pTitleTip != nullptr) {
        m_pTitleTip->Hide();
    }
}

// Finds the full position of a dragged thumb. A position of 70000 would arrive in the 16 bits of
// the message as 4464, so the tracking position is read from the bar wherever one is at hand.
int CGridCtrl::ThumbPosition(int nBar, UINT nPos, CScrollBar* pScrollBar)
{
    // The message carries 16 bits; the bar that sent it knows the whole position.
    if (pScrollBar != nullptr) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        pScrollBar->GetScrollInfo(&info);
        return info.nTrackPos;
    }
    // A vertical message without a bar object is answered from the grid's own bar, but only when
    // the grid uses the window's horizontal bar. Otherwise nPos is taken as it came.
    if (nBar == SB_VERT && m_bUseWindowHorzBar && m_ownVertBar.GetSafeHwnd() != nullptr) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        m_ownVertBar.GetScrollInfo(&info);
        return info.nTrackPos;
    }
    return static_cast<int>(nPos);
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Messages from other scroll bars are ignored. A null bar is let through, because
    // EnsureVisible sends WM_VSCROLL without one.
    if (pScrollBar != nullptr && pScrollBar != &m_ownVertBar) {
        return;
    }
    if (m_bPagedMode) {
        ScrollPagedVert(nSBCode, nPos, pScrollBar);
    } else {
        ScrollUnpagedVert(nSBCode, nPos, pScrollBar);
    }
}

// Takes a snapshot of one direction before anything moves, so that the same code can scroll rows
// and columns. Its position and topLeft stay at their old values, and the scroll methods compare
// against them afterwards.
CGridCtrl::ScrollAxis CGridCtrl::CurrentScrollAxis(int nBar)
{
    const bool vertical = nBar == SB_VERT;
    ScrollAxis axis;
    axis.bar = nBar;
    axis.position = GetScrollPos32(nBar);
    axis.topLeft = GetTopLeftNonFixedCell();
    axis.first = vertical ? axis.topLeft.row : axis.topLeft.col;
    axis.count = vertical ? m_nRows : m_nCols;
    axis.fixedCount = vertical ? m_nFixedRows : m_nFixedCols;
    axis.scrollMax = vertical ? m_nVScrollMax : m_nHScrollMax;
    axis.extent = vertical ? &CGridCtrl::GetRowHeight : &CGridCtrl::GetColumnWidth;
    CRect client;
    GetClientRect(&client);
    axis.scrolledArea = client;
    if (vertical) {
        axis.scrolledArea.top = GetFixedRowHeight();
        // Fixed rows do not scroll, so they count neither for the page nor for the area to
        // repaint. A client 400 high with 25 of fixed rows gives a page of 375.
        axis.page = client.Height() - axis.scrolledArea.top;
    } else {
        axis.scrolledArea.left = GetFixedColumnWidth();
        axis.page = client.Width() - axis.scrolledArea.left;
    }
    return axis;
}

void CGridCtrl::ScrollByPageOrToEnd(const ScrollAxis& axis, UINT nSBCode)
{
    // The codes of the two bars share their values: SB_PAGEDOWN is SB_PAGERIGHT, SB_TOP is SB_LEFT.
    switch (nSBCode) {
    case SB_PAGEDOWN:
        if (axis.position < axis.scrollMax) {
            // The step is held to the range here and to the range less the page by Windows. From
            // 500 with a page of 300 and a maximum of 999 the request is 800 and the bar stops at
            // 700.
            SetScrollPos32(axis.bar, std::min(axis.scrollMax, axis.position + axis.page));
            InvalidateRect(&axis.scrolledArea);
        }
        break;
    case SB_PAGEUP:
        if (axis.position > 0) {
            SetScrollPos32(axis.bar, std::max(0, axis.position - axis.page));
            InvalidateRect(&axis.scrolledArea);
        }
        break;
    case SB_TOP:
        SetScrollPos32(axis.bar, 0);
        Invalidate();
        break;
    case SB_BOTTOM:
        SetScrollPos32(axis.bar, axis.scrollMax);
        Invalidate();
        break;
    default:
        break;
    }
}

void CGridCtrl::ScrollUnpaged(int nBar, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    EndEditing();
    HideTitleTip();
    const ScrollAxis axis = CurrentScrollAxis(nBar);
    const auto extent = [this, &axis](int index) { return (this->*axis.extent)(index); };
    switch (nSBCode) {
    case SB_LINEDOWN:
        if (axis.position < axis.scrollMax) {
            int index = axis.first;
            // A hidden row or column has no extent, and a step of zero would leave the grid stuck
            // in front of it. With extents 0, 0 and 20 from the first one on, position 40 moves to
            // 60.
            while (index < axis.count && extent(index) == 0) {
                ++index;
            }
            if (index < axis.count) {
                SetScrollPos32(nBar, axis.position + extent(index));
                // At the end of the range the bar may refuse the step; then nothing moved and no
                // repaint is needed.
                if (GetScrollPos32(nBar) != axis.position) {
                    InvalidateRect(&axis.scrolledArea);
                }
            }
        }
        break;
    case SB_LINEUP:
        if (axis.position > 0 && axis.first > axis.fixedCount) {
            int index = axis.first - 1;
            // The step back is the extent of the nearest earlier row or column that is not hidden.
            // If row 4 is hidden and row 3 is 20 high, position 60 goes to 40. The search stops at
            // the first one that is not fixed.
            while (index > axis.fixedCount && extent(index) <= 0) {
                --index;
            }
            SetScrollPos32(nBar, std::max(0, axis.position - std::max(extent(index), 0)));
            InvalidateRect(&axis.scrolledArea);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(nBar, ThumbPosition(nBar, nPos, pScrollBar));
        // Dragging within the same cell changes the position but not what is drawn, so a repaint
        // waits until the top left cell differs from the one in the snapshot.
        if (GetTopLeftNonFixedCell() != axis.topLeft) {
            InvalidateRect(&axis.scrolledArea);
        }
        break;
    default:
        ScrollByPageOrToEnd(axis, nSBCode);
        break;
    }
}

void CGridCtrl::ScrollUnpagedVert(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollUnpaged(SB_VERT, nSBCode, nPos, pScrollBar);
    if (GetVisibleNonFixedCellRange().IsValid()) {
        // Each step starts the wait again, so a run of scrolling leads to one request after the
        // last step.
        RestartTimer(kRequestTimer, kRequestDelay);
    }
}

// Moves the position over the whole list, then turns it into a first row number. The grid's rows
// stay the same objects; the parent is told which part of the list they should show now.
void CGridCtrl::ScrollPagedVert(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    EndEditing();
    HideTitleTip();
    if (m_nRows <= m_nFixedRows) {
        return;
    }
    const ScrollAxis axis = CurrentScrollAxis(SB_VERT);
    switch (nSBCode) {
    case SB_LINEDOWN:
        if (axis.position < m_nVScrollMax) {
            int row = axis.first;
            while (row < m_nRows && GetRowHeight(row) == 0) {
                ++row;
            }
            SetScrollPos32(SB_VERT, axis.position + std::max(GetRowHeight(row), 0));
            InvalidateRect(&axis.scrolledArea);
        }
        break;
    case SB_LINEUP:
        if (axis.position > 0) {
            SetScrollPos32(SB_VERT, std::max(0, axis.position - std::max(GetRowHeight(axis.first - 1), 0)));
            InvalidateRect(&axis.scrolledArea);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(SB_VERT, ThumbPosition(SB_VERT, nPos, pScrollBar));
        InvalidateRect(&axis.scrolledArea);
        break;
    default:
        ScrollByPageOrToEnd(axis, nSBCode);
        break;
    }
    // The position is read back because Windows may have limited the step, and the row number has
    // to match where the bar really stands.
    const int first = pxr9::ui::FirstRowNumberAt(GetScrollPos32(SB_VERT), FirstNonFixedRowHeight());
    if (first != m_nFirstRowNumber) {
        m_nFirstRowNumber = first;
        PostFirstRowChanged(kFirstRowScrolled);
        RestartTimer(kRequestTimer, kRequestDelay);
    }
    // Focus belongs to a row of the list, not to a place on screen, so it is matched to the grid
    // again after each step.
    RestoreFocusRow(m_nFocusListRow);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_bPagedMode) {
        ScrollPagedHorz(nSBCode, nPos, pScrollBar);
    } else {
        ScrollUnpaged(SB_HORZ, nSBCode, nPos, pScrollBar);
    }
}

// One position is one column here, so line and page steps both move by one. Pixel widths play no
// part, unlike in ScrollUnpaged.
void CGridCtrl::ScrollPagedHorz(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int position = GetScrollPos32(SB_HORZ);
    int target = position;
    switch (nSBCode) {
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        if (position < m_nHScrollMax) {
            target = position + 1;
            if (nSBCode == SB_LINERIGHT) {
                // A line step also passes hidden columns at the left edge. If the first two are
                // hidden, the target is three positions on, not one.
                for (int col = GetTopLeftNonFixedCell().col; col < m_nCols && GetColumnWidth(col) == 0; ++col) {
                    ++target;
                }
            }
        }
        break;
    case SB_LINELEFT:
    case SB_PAGELEFT:
        if (position > 0) {
            target = position - 1;
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = ThumbPosition(SB_HORZ, nPos, pScrollBar);
        break;
    case SB_LEFT:
        target = 0;
        break;
    case SB_RIGHT:
        target = m_nHScrollMax;
        break;
    default:
        return;
    }
    if (target == position) {
        return;
    }
    SetScrollPos32(SB_HORZ, target);
    // The bar may have stopped short of the target, so the offset follows the position it really
    // took.
    if (const int offset = GetScrollPos32(SB_HORZ); offset >= 0) {
        m_nColumnOffset = offset;
    }
    m_idTopLeftCell = CCellID();
    Invalidate();
}

void CGridCtrl::RestartTimer(UINT_PTR nID, UINT nElapse)
{
    KillTimer(nID);
    SetTimer(nID, nElapse, nullptr);
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kFlashTimer:
        OnFlashTimer();
        break;
    case kRequestTimer:
    case kResizeRequestTimer:
        // Windows timers repeat, so the timer is killed first to make this a single request.
        KillTimer(nIDEvent);
        RequestRows(m_nFirstRowNumber, m_nRows - m_nFixedRows);
        break;
    case kAutoScrollTimer:
        OnAutoScrollTimer();
        break;
    default:
        CWnd::OnTimer(nIDEvent);
        break;
    }
}

// Returns the first column marked in the key row, or -1 if none is, which OnFlashTimer takes as
// the sign to stop.
int CGridCtrl::FlashColumn() const
{
    for (int column = 0; column < m_nCols; ++column) {
        if (GetItemData(m_nKeyRow, column) == kFlashFieldId) {
            return column;
        }
    }
    return -1;
}

void CGridCtrl::ArmFlashTimer()
{
    // The flash timer runs only while a column flashes its changed cells, so a grid without one
    // leaves the UI thread idle.
    if (m_hWnd != nullptr) {
        // Arming a timer that already runs only restarts its interval, as Windows replaces a timer
        // with the same id.
        SetTimer(kFlashTimer, kFlashInterval, nullptr);
    }
}

void CGridCtrl::OnFlashTimer()
{
    const int column = FlashColumn();
    if (column < 0) {
        KillTimer(kFlashTimer);
        return;
    }
    // A tick clears the marks of the whole column but repaints just the cells that had one. The
    // timer keeps running afterwards for marks set later.
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        CGridCellBase* pCell = GetCell(row, column);
        if (pCell != nullptr && pCell->IsMarkFill()) {
            pCell->SetMarkFill(FALSE);
            InvalidateCellRect(row, column);
        }
    }
}

// Brings a row of the owner's list into view and selects it. The plan gives the new first row
// number and the target row; the bar, the focus and the selection are then set from these two.
void CGridCtrl::ScrollToRow(int nListRow)
{
    if (!m_bEnableSelection || nListRow < m_nFixedRows) {
        return;
    }
    const int last = GetLastVisibleRow();
    if (last < 1) {
        return;
    }
    const pxr9::ui::ScrollToRowPlan plan =
        pxr9::ui::PlanScrollToRow(nListRow, m_nTotalRowCount, last, m_nFirstRowNumber);
    // List rows are numbered from 1, so row 4 as the first row at a height of 20 lies at position
    // 60.
    SetScrollPos32(SB_VERT, FirstNonFixedRowHeight() * (plan.firstRowNumber - 1));
    const bool changed = plan.firstRowNumber != m_nFirstRowNumber;
    // The focus cell's list number is counted from the new first row.
    m_nFirstRowNumber = plan.firstRowNumber;
    // Turns a list number into a grid row: with one fixed row, target 12 and first row 10 give
    // grid row 3.
    const CCellID focus(m_nFixedRows + plan.target - plan.firstRowNumber, 0);
    SetFocusCell(focus);
    SelectRows(TRUE, TRUE, focus);
    if (changed) {
        PostFirstRowChanged(kFirstRowReset);
        RestartTimer(kRequestTimer, kRequestDelay);
    }
}

// Takes the selection off the current row, then selects the grid row that now shows nListRow.
// Returns FALSE if that list row is not on the current page.
BOOL CGridCtrl::RestoreFocusRow(int nListRow)
{
    if (IsValidCell(m_idCurrentCell)) {
        CDC* pDC = GetDC();
        for (int col = 0; col < m_nCols; ++col) {
            if (CGridCellBase* pCell = GetCell(m_idCurrentCell.row, col); pCell != nullptr) {
                SetItemState(m_idCurrentCell.row, col, pCell->GetState() & ~GVIS_SELECTED);
                RedrawCell(m_idCurrentCell.row, col, pDC);
            }
        }
        if (pDC != nullptr) {
            ReleaseDC(pDC);
        }
    }
    // Only grid rows that exist can take the focus.
    const int offset = nListRow - m_nFirstRowNumber;
    // With first row 10 and 20 rows that are not fixed, the grid shows list rows 10 to 29. Row 25
    // has offset 15 and, with one fixed row, lands on grid row 16.
    if (nListRow >= m_nFirstRowNumber && offset < m_nRows - m_nFixedRows) {
        SelectRowQuietly(m_nFixedRows + offset);
        return TRUE;
    }
    // Only the grid position is given up. m_nFocusListRow keeps its number, so the focus returns
    // when the row is scrolled back into view.
    m_idCurrentCell.row = -1;
    return FALSE;
}

// Scrolls by sending the grid the messages a scroll bar would send, so both modes work through
// their usual handlers. The visible range is taken once at the start and gives the number of
// steps; hidden rows and columns are not counted, as a line step passes over them.
void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (!m_bAllowDraw) {
        return;
    }
    CWnd* pFocusWnd = CWnd::GetFocus();
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    for (int col = visible.GetMaxCol() + 1; col <= nCol; ++col) {
        if (GetColumnWidth(col) > 0) {
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        }
    }
    for (int col = visible.GetMinCol() - 1; col >= nCol && col >= m_nFixedCols; --col) {
        if (GetColumnWidth(col) > 0) {
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        }
    }
    for (int row = visible.GetMaxRow() + 1; row <= nRow; ++row) {
        if (GetRowHeight(row) > 0) {
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        }
    }
    for (int row = visible.GetMinRow() - 1; row >= nRow && row >= m_nFixedRows; --row) {
        if (GetRowHeight(row) > 0) {
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        }
    }
    CRect client;
    GetClientRect(&client);
    CRect rect;
    if (GetCellRect(nRow, nCol, &rect)) {
        // The cell may still be cut off at the right. Steps go on until it fits or its left edge
        // reaches the fixed columns, which ends the loop for a cell wider than the view.
        while (rect.right > client.right && rect.left > GetFixedColumnWidth() &&
               (m_nBarState & pxr9::ui::kHorzBarShown) != 0) {
            // A step that no longer moves ends the loop too.
            const int before = GetScrollPos32(SB_HORZ);
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            if (GetScrollPos32(SB_HORZ) == before || !GetCellRect(nRow, nCol, &rect)) {
                break;
            }
        }
        while (rect.bottom > client.bottom && rect.top > GetFixedRowHeight() && m_ownVertBar.IsWindowVisible()) {
            const int before = GetScrollPos32(SB_VERT);
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            if (GetScrollPos32(SB_VERT) == before || !GetCellRect(nRow, nCol, &rect)) {
                break;
            }
        }
    }
    // The scroll steps end editing and can move the focus, so it is given back. The window is
    // checked first because it may have been destroyed meanwhile.
    if (pFocusWnd != nullptr && IsWindow(pFocusWnd->GetSafeHwnd())) {
        pFocusWnd->SetFocus();
    }
}
