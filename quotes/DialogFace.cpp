/*
 * Paints the shared dialog face in a fixed order: background first, then frames, then labels, so
 * that text lies on top.
 */
#include "quotes/DialogFace.h"

#include "foundation/ColorManager.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "ui/ThemeSlots.h"

namespace pxr9::quotes {

COLORREF ThemeSlot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

void PaintDialogFace(CDC& dc, const CRect& client, CFont& font, std::initializer_list<CRect> framed,
                     std::initializer_list<DialogLabel> labels)
{
    dc.FillSolidRect(&client, ThemeSlot(ui::theme::kDialogBackground));
    const COLORREF line = ThemeSlot(ui::theme::kGridLine);
    for (CRect frame : framed) {
        // The frame is a copy, so the caller's rectangle is unchanged. A control from 10 to 50
        // across grows to 9 to 51, and its side lines fall on columns 9 and 50, just outside it.
        frame.InflateRect(1, 1);
        dc.FillSolidRect(frame.left, frame.top, frame.Width(), 1, line);
        dc.FillSolidRect(frame.left, frame.bottom - 1, frame.Width(), 1, line);
        dc.FillSolidRect(frame.left, frame.top, 1, frame.Height(), line);
        dc.FillSolidRect(frame.right - 1, frame.top, 1, frame.Height(), line);
    }
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ThemeSlot(ui::theme::kDialogText));
    for (DialogLabel label : labels) {
        dc.DrawText(label.text, &label.rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // The caller's font must not stay selected in the DC after the call.
    dc.SelectObject(oldFont);
}

} // namespace pxr9::quotes
