// Dragging a row of the quote grid or a tile of the depth window out of the board: the drag window
// shows a picture of what is dragged and follows the cursor; dropped on a chart page, the chart
// page shows the dragged code.

#include "quotes/ReportView.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "quotes/tiles/TradeCell.h"

using namespace pxr9::quotes;

void CReportView::BeginDrag(CPoint press, CPoint grab)
{
    m_dragWnd.Reset();
    m_dragWnd.m_pDropArea = m_host != nullptr ? m_host->GetDropArea() : nullptr;
    m_dragWnd.m_ptPress = press;
    m_dragWnd.m_ptGrab = grab;
    m_dragWnd.m_bArmed = true;
    m_dragging = true;
    m_dragImageTaken = false;
}

bool CReportView::DragMove(CPoint cursor, const CRect& dragged)
{
    if (!m_dragging)
        return false;
    if (!m_dragImageTaken) {
        TakeDragImage(dragged);
        m_dragImageTaken = true;
    }
    return m_dragWnd.OnDragMove(cursor);
}

// The picture is the dragged rectangle as the grid (or the selected tile) draws it, 1 pixel in
// from every side.
void CReportView::TakeDragImage(const CRect& dragged)
{
    CWnd* source = m_showGrid ? static_cast<CWnd*>(m_gridManager.GetGrid()) : &m_deepReport.GetHost();
    if (source == nullptr || source->GetSafeHwnd() == nullptr || dragged.IsRectEmpty())
        return;
    m_dragWnd.m_rcSource = dragged;
    m_dragWnd.SetWindowPos(&wndTopMost, dragged.left, dragged.top, dragged.Width(), dragged.Height(),
                           SWP_NOACTIVATE | SWP_HIDEWINDOW);
    CRect client;
    source->GetClientRect(&client);
    CClientDC windowDC(source);
    CDC memoryDC;
    memoryDC.CreateCompatibleDC(&windowDC);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&windowDC, client.Width(), client.Height());
    CBitmap* old = memoryDC.SelectObject(&picture);
    if (m_showGrid) {
        m_gridManager.GetGrid()->OnDraw(&memoryDC);
    } else if (CTradeCell* tile = m_deepReport.GetSelectedCell()) {
        // The tile paints in its own coordinates: it is placed where it stands in the host, as the
        // host paints it, so the picture below is taken from the tile.
        memoryDC.SetViewportOrg(tile->GetRect().left - client.left, tile->GetRect().top - client.top);
        tile->OnPaint(&memoryDC);
        memoryDC.SetViewportOrg(0, 0);
    }
    CRect inSource = dragged;
    source->ScreenToClient(&inSource);
    inSource.DeflateRect(1, 1);
    m_dragWnd.SetImage(&memoryDC, inSource);
    memoryDC.SelectObject(old);
}

void CReportView::EndDrag(CPoint cursor, bool hide)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_dragWnd.ShowAt(hide ? TRUE : FALSE, cursor);
}

int CReportView::OnDropOnWindow(HWND hTarget)
{
    CWnd* target = CWnd::FromHandle(hTarget);
    if (target == nullptr || m_host == nullptr || !HasPage() || !m_host->IsChartPage(*target))
        return 1;
    const int codeId = GetSelectedSymbol();
    if (codeId != 0)
        m_host->ShowOnChartPage(*target, MakeChartRequest(codeId, 0, true));
    return 1;
}

// --- The grid's row drag ---------------------------------------------------------------------

void CReportView::Begin(int screenX, int screenY, int offsetX, int offsetY)
{
    BeginDrag(CPoint(screenX, screenY), CPoint(offsetX, offsetY));
}

BOOL CReportView::Move(int screenX, int screenY, const RECT& contentRect)
{
    return DragMove(CPoint(screenX, screenY), CRect(contentRect)) ? TRUE : FALSE;
}

// A row dropped on another row of the grid moves within its watch-list block: the picture goes.
void CReportView::End(int screenX, int screenY, BOOL droppedOnRow)
{
    EndDrag(CPoint(screenX, screenY), droppedOnRow != FALSE);
}

// --- The depth window's tile drag --------------------------------------------------------------

BOOL CReportView::BeginDragCell(int screenX, int screenY, int tileX, int tileY)
{
    BeginDrag(CPoint(screenX, screenY), CPoint(tileX, tileY));
    return TRUE;
}

BOOL CReportView::DragCellMove(int screenX, int screenY, int left, int top, int right, int bottom)
{
    return DragMove(CPoint(screenX, screenY), CRect(left, top, right, bottom)) ? TRUE : FALSE;
}

BOOL CReportView::DropCell(int screenX, int screenY, int flag)
{
    EndDrag(CPoint(screenX, screenY), flag != 0);
    return TRUE;
}
