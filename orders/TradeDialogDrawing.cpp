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
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    Add(dc, label.text, label.rect);
    if (previous != nullptr)
        dc.SelectObject(previous);
}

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

int DrawParagraphs(CDC& dc, std::initializer_list<CString> paragraphs, int left, int top, int width, COLORREF colour)
{
    int bottom = top;
    for (const CString& text : paragraphs) {
        bottom = DrawParagraph(dc, text, CRect(left, top, left + width, top + 20), colour);
        top = bottom + 5;
    }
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

void SetEditTextColour(CWnd& edit, COLORREF colour)
{
    QWidget* widget = edit.GetWidget();
    if (widget == nullptr)
        return;
    const QColor wanted(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Active, QPalette::Text) == wanted)
        return;
    palette.setColor(QPalette::Active, QPalette::Text, wanted);
    palette.setColor(QPalette::Inactive, QPalette::Text, wanted);
    widget->setPalette(palette);
}

} // namespace pxr9::orders
