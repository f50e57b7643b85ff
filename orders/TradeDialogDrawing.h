#pragma once
// Drawing shared by the trade dialogs: the record of the texts a paint drew in boxes; word-wrapped
// paragraphs, the close dialog's time-out explanation and the help blocks of the other no-answer
// pages, shown when an answer did not come in time; the colour of an edit's text.

#include "orders/OrderTimeoutHelp.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <initializer_list>
#include <vector>

class CDC;
struct SkinTextLabel;
class CWnd;

namespace pxr9::orders {

// A text a dialog's last paint drew into a box of its own (client coordinates): the text, its box
// and its width and height in its font (wider than the box: cut short).
struct ShownText
{
    CString text;
    CRect box;
    CSize extent;
};

// The texts one paint of a dialog drew in boxes of their own, in drawing order; the dialog clears
// it when a paint starts.
class ShownTextLog final
{
public:
    void Clear() { m_texts.clear(); }
    // A text drawn in the DC's current font.
    void Add(CDC& dc, const CString& text, const CRect& box);
    // A label drawn by DrawSkinText (in its skin font).
    void Add(CDC& dc, const SkinTextLabel& label);
    [[nodiscard]] const std::vector<ShownText>& Texts() const { return m_texts; }

private:
    std::vector<ShownText> m_texts;
};

// Draws the text word-wrapped into the rectangle's width, from its top, in the DC's font; the
// bottom of what it drew.
int DrawParagraph(CDC& dc, const CString& text, const CRect& rect, COLORREF colour);
// The paragraphs, each 5 pixels below the last, `width` wide from (left, top); the bottom of the
// last.
int DrawParagraphs(CDC& dc, std::initializer_list<CString> paragraphs, int left, int top, int width, COLORREF colour);
// The time-out page's explanation: what may have happened, what not to do, where to look.
int DrawTimeoutExplanation(CDC& dc, int left, int top, int width, COLORREF colour);
// A no-answer page's help block (OrderTimeoutHelp.h) from `origin` in the DC's font: each piece is
// measured and drawn word-wrapped, the heading in `headingColour`, the rest in `colour`. The
// heading, when it takes one line, and the piece that goes on with its line go into the log.
void DrawTimeoutHelp(CDC& dc, const std::vector<TimeoutHelpPiece>& pieces, CPoint origin, COLORREF headingColour,
                     COLORREF colour, ShownTextLog& log);
// The colour of an edit's text from now on (the edit asks its parent for no colours).
void SetEditTextColour(CWnd& edit, COLORREF colour);

} // namespace pxr9::orders
