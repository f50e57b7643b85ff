/*
 * Shows the latest ticks of one code and keeps the feed subscription in step with it. SetCode
 * moves the subscription, takes the code, reads the ticks and repaints. Refresh fills m_ticks with
 * as many ticks as the height allows, and PaintList draws from that block without reading the
 * store again.
 */
#include "charts/intraday/FenBiWnd.h"

#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TickPanelColours.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DetailData.h"
#include "platform/gui/DC.h"

using namespace pxr9::intraday;

CFenBiWnd::~CFenBiWnd()
{
    // Without a code nothing was subscribed, so there is nothing to give back.
    if (m_bCodeSet == 0)
        return;
    CDataInterface* feed = CDataInterface::GetInstance();
    feed->Unsubscribe(m_nCodeId, false);
    feed->SendSubscription(false);
}

void CFenBiWnd::SetCode(int codeId)
{
    // Setting the same code again skips the subscription change but still requests and repaints; 0
    // stands for no previous code.
    if (m_bCodeSet == 0 || codeId != m_nCodeId)
        CDataInterface::GetInstance()->ChangeSubscription(m_bCodeSet != 0 ? m_nCodeId : 0, codeId, false);
    TakeCode(codeId);
    Refresh(TRUE);
    Repaint();
}

int CFenBiWnd::RowsFor(int height)
{
    const int rows = height >= kHeaderHeight ? (height - kHeaderHeight) / kRowHeight : 0;
    return rows != 0 ? rows : 1;
}

bool CFenBiWnd::Refresh(BOOL newRequest)
{
    m_ticks.bEarlierTick = 0;
    if (m_bActive == 0)
        return ShowNothing();
    const int rows = RowsFor(m_height);
    DataRequestInfo slot = NextRequest(newRequest);
    // One tick more than fits is asked for. With 10 rows and 11 ticks returned, the start moves up
    // by one, the count drops to 10 and the flag records that a tick precedes the first row.
    const bool read = CData::GetInstance()->GetDetailData().GetOneDetail(m_nCodeId, -1, -(rows + 1), m_ticks, slot,
                                                                         newRequest != FALSE, 0, 0);
    if (!read || !HasQuote())
        return ShowNothing();
    if (m_ticks.nReturned == rows + 1) {
        ++m_ticks.nStart;
        --m_ticks.nReturned;
        m_ticks.bEarlierTick = 1;
    }
    return true;
}

void CFenBiWnd::PaintList(CDC& dc)
{
    PaintHeader(dc, SymbolKind());
    if (m_ticks.nReturned != -1)
        PaintRows(dc, m_ticks.nCategoryHigh);
}

void CFenBiWnd::PaintHeader(CDC& dc, int symbolKind) const
{
    dc.FillSolidRect(0, 0, m_width, kHeaderHeight, TickPanelColours::Current().header);
    const TickHeaderPainter header(dc);
    const bool priceOnly = IsPriceOnlyKind(symbolKind);
    // At a width of 240 with three columns each is 76 wide, so the captions span 6 to 82, 82 to
    // 158 and 158 to 234.
    const int column = (m_width - 12) / (priceOnly ? 2 : 3);
    header.DrawCaptions(CRect(6, 0, column + 6, kHeaderHeight), CRect(column + 6, 0, 2 * column + 6, kHeaderHeight),
                        CRect(2 * column + 6, 0, 3 * column + 6, kHeaderHeight), priceOnly);
}

void CFenBiWnd::PaintRows(CDC& dc, int symbolKind) const
{
    const int column = (m_width - 40) / (IsPriceOnlyKind(symbolKind) ? 2 : 3);
    TickCellPainter painter(dc, m_nCodeId, m_nDigits, symbolKind);
    // The callback turns a row number into that row's cells, stacked below the header. At width
    // 240 with three columns, column is 66: time 6 to 72, price 72 to 123, arrow 133 to 140,
    // volume from 138.
    painter.Paint(m_ticks, [this, column](int row) {
        const int top = kHeaderHeight + kRowHeight * row;
        const int bottom = top + kRowHeight;
        TickCellPainter::Cells cells;
        cells.band = CRect(1, top, m_width - 1, bottom);
        cells.time = CRect(6, top, column + 6, bottom);
        cells.price = CRect(column + 6, top, 2 * column - 9, bottom);
        cells.arrow = CRect(2 * column + 1, top + 5, 2 * column + 8, top + 18);
        cells.volume = CRect(2 * column + 6, top, 3 * column + 6, bottom);
        return cells;
    });
}
