/*
 * Paints a text label and answers its mouse and dialog messages. DefWindowProc routes WM_PAINT to
 * Paint, which takes its font and format from TextFont and TextFormat; GetPaintedCaption reports
 * the same two, so a change in either helper reaches both the drawing and the report.
 */
#include "platform/gui/Static.h"

#include "platform/gui/Brush.h"
#include "platform/gui/ControlNotify.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"Static", lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

UINT CStatic::TextFormat() const
{
    const DWORD style = GetStyle();
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    // This bit lies outside SS_TYPEMASK and so combines with each alignment. Word breaking has to
    // go because DT_VCENTER works only on a single line: SS_CENTER with it keeps DT_CENTER and
    // loses DT_WORDBREAK.
    if ((style & SS_CENTERIMAGE) != 0) {
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    }
    if ((style & SS_NOPREFIX) != 0) {
        format |= DT_NOPREFIX;
    }
    return format;
}

CFont* CStatic::TextFont() const
{
    CFont* font = GetFont();
    return font != nullptr
               ? font
               : CFont::FromHandle(static_cast<HFONT>(static_cast<void*>(GetStockObject(DEFAULT_GUI_FONT))));
}

pxr9::gui::PaintedCaption CStatic::GetPaintedCaption() const
{
    pxr9::gui::PaintedCaption caption;
    GetWindowText(caption.text);
    caption.font = TextFont();
    GetClientRect(&caption.box);
    caption.format = TextFormat();
    return caption;
}

void CStatic::Paint()
{
    CPaintDC dc(this);
    dc.SelectObject(TextFont());
    const HBRUSH brush = pxr9::gui::detail::AskControlColours(*this, dc, WM_CTLCOLORSTATIC);
    CRect client;
    GetClientRect(&client);
    // Without a brush the background stays as the paint DC delivered it.
    if (brush != nullptr) {
        dc.FillRect(&client, CBrush::FromHandle(brush));
    }
    CString text;
    GetWindowText(text);
    dc.DrawText(text, &client, TextFormat());
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool notifies = (GetStyle() & SS_NOTIFY) != 0;
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETDLGCODE:
        // Tells the dialog's keyboard handling that this is a static control.
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (notifies) {
            pxr9::gui::detail::SendCommandNotification(*this, STN_CLICKED);
        }
        // The click ends here even without SS_NOTIFY; the base class does not see it.
        return 0;
    case WM_LBUTTONDBLCLK:
        if (notifies) {
            pxr9::gui::detail::SendCommandNotification(*this, STN_DBLCLK);
        }
        return 0;
    case WM_SETTEXT: {
        // The base class handles the new text first, so the repaint requested afterwards reads
        // that text.
        const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
        Invalidate();
        return result;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
