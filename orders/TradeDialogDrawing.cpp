#include "orders/TradeDialogDrawing.h"

#include "platform/gui/DC.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::orders {

int DrawParagraph(CDC& dc, const CString& text, const CRect& rect, COLORREF colour)
{
    CRect measured = rect;
    dc.DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    measured.right = rect.right;
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &measured, DT_WORDBREAK | DT_LEFT);
    return measured.bottom;
}

int DrawParagraphs(CDC& dc, std::initializer_list<unsigned> textIds, int left, int top, int width, COLORREF colour)
{
    int bottom = top;
    for (const unsigned id : textIds) {
        bottom = DrawParagraph(dc, trading::session::LangText(id), CRect(left, top, left + width, top + 20), colour);
        top = bottom + 5;
    }
    return bottom;
}

} // namespace pxr9::orders
