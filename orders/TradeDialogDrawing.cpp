/*
 * Paints the trade dialogs' text from the top down, where each paragraph's measured bottom decides
 * where the next one starts. DrawParagraph does the measuring and wrapping for the paragraph lists
 * and the help blocks. Texts drawn in boxes of their own are also recorded in a ShownTextLog with
 * their measured size.
 */
#include "orders/TradeDialogDrawing.h"

#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"
#include "trading/session/TradeTexts.h"
#include "ui/TradeSkin.h"

#include <QPalette>
#include <QWidget>

namespace pxr9::orders {

void ShownTextLog::Add(CDC& dc, const CString& text, const CRect& box)
{
    m_texts.push_back({text, box, dc.GetTextExtent(text)});
}

void ShownTextLog::Add(CDC& dc, const SkinTextLabel& label)
{
    CFont* font = SkinTextFont(label.fontKind);
    // The extent has to be measured in the label's own font. The previous font goes back
    // afterwards, so the caller's DC is unchanged.
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    Add(dc, label.text, label.rect);
    if (previous != nullptr)
        dc.SelectObject(previous);
}

int DrawParagraph(CDC& dc, const CString& text, const CRect& rect, COLORREF colour)
{
    CRect measured = rect;
    dc.DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    // DT_CALCRECT draws nothing but may change the right edge to fit the text. Restoring it makes
    // the drawing wrap at the width that was measured.
    measured.right = rect.right;
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &measured, DT_WORDBREAK | DT_LEFT);
    return measured.bottom;
}

int DrawParagraphs(CDC& dc, std::initializer_list<CString> paragraphs, int left, int top, int width, COLORREF colour)
{
    int bottom = top;
    for (const CString& text : paragraphs) {
        // The height of 20 is only a starting value, because DrawParagraph replaces the bottom
        // with the measured one.
        bottom = DrawParagraph(dc, text, CRect(left, top, left + width, top + 20), colour);
        top = bottom + 5;
    }
    // The gap after the last paragraph is not included; an empty list returns the given top.
    return bottom;
}

int DrawTimeoutExplanation(CDC& dc, int left, int top, int width, COLORREF colour)
{
    const auto joined = [](unsigned first, unsigned second) {
        return trading::session::LangText(first) + L" " + trading::session::LangText(second);
    };
    return DrawParagraphs(dc, {joined(12938, 12942), joined(12946, 12950), joined(12962, 12966)}, left, top, width,
                          colour);
}

void DrawTimeoutHelp(CDC& dc, const std::vector<TimeoutHelpPiece>& pieces, CPoint origin, COLORREF headingColour,
                     COLORREF colour, ShownTextLog& log)
{
    using Place = TimeoutHelpPiece::Place;
    dc.SetBkMode(TRANSPARENT);
    const int lineHeight = dc.GetTextExtent(L"\u56FD").cy;
    CRect headingLine; // the heading's one line; empty when it wraps
    int bottom = origin.y;
    for (const TimeoutHelpPiece& piece : pieces) {
        const CSize extent = dc.GetTextExtent(piece.text);
        // Taken only when the heading fitted on one line. Otherwise the piece falls through and is
        // drawn as a paragraph below the wrapped heading.
        if (piece.place == Place::kHeadingLine && !headingLine.IsRectEmpty()) {
            // The rest of the heading's line, unwrapped.
            const CRect box(headingLine.right + piece.gap, headingLine.top, headingLine.right + piece.gap + extent.cx,
                            headingLine.bottom);
            CRect drawn = box;
            dc.SetTextColor(colour);
            dc.DrawText(piece.text, &drawn, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            log.Add(dc, piece.text, box);
            // Leaves `bottom` alone, as this piece shares the heading's line and adds no height.
            continue;
        }
        const bool heading = piece.place == Place::kHeading;
        // A piece meant for a wrapped heading's line starts right below it.
        const int top = heading ? origin.y : bottom + (piece.place == Place::kBelow ? piece.gap : 0);
        // An empty piece draws nothing but still takes up one line height.
        if (piece.text.IsEmpty()) {
            bottom = top + lineHeight;
            continue;
        }
        // Only a one-line heading sets headingLine, which later pieces test. The heading itself is
        // drawn by DrawParagraph below in either case.
        if (heading && extent.cx <= piece.width) {
            headingLine = CRect(origin.x, top, origin.x + extent.cx, top + lineHeight);
            log.Add(dc, piece.text, headingLine);
        }
        bottom = DrawParagraph(dc, piece.text, CRect(origin.x, top, origin.x + piece.width, top + lineHeight),
                               heading ? headingColour : colour);
    }
}

void SetEditTextColour(CWnd& edit, COLORREF colour)
{
    QWidget* widget = edit.GetWidget();
    if (widget == nullptr)
        return;
    const QColor wanted(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    QPalette palette = widget->palette();
    // Leaves the widget alone when the colour is already set, which avoids a needless palette
    // change on repeated calls.
    if (palette.color(QPalette::Active, QPalette::Text) == wanted)
        return;
    palette.setColor(QPalette::Active, QPalette::Text, wanted);
    // The inactive group needs the colour too, or the text would change when the window loses
    // activation.
    palette.setColor(QPalette::Inactive, QPalette::Text, wanted);
    widget->setPalette(palette);
}

} // namespace pxr9::orders
