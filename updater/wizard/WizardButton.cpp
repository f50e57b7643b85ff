/*
 * Draws one push button from the state flags that come with each owner-draw request: face, frame,
 * focus ring, then caption. CreateButton gives it an empty rectangle, so the parent has to place
 * it afterwards.
 */
#include "updater/wizard/WizardButton.h"

#include "platform/gui/DC.h"

namespace pxr9::updater {

BOOL WizardButton::CreateButton(const CString& caption, CWnd* parent, UINT id)
{
    return Create(caption, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, CRect(), parent, id);
}

void WizardButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (dc == nullptr)
        return;
    CRect face(lpDrawItemStruct->rcItem);
    const bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    dc->FillSolidRect(&face, pressed ? m_palette.buttonPressed : m_palette.buttonFace);
    dc->Draw3dRect(&face, m_palette.frame, m_palette.frame);
    if ((lpDrawItemStruct->itemState & ODS_FOCUS) != 0 && !disabled) {
        // The focus ring sits one pixel inside the frame, so both stay visible; a 72 x 22 face
        // gets a 70 x 20 ring.
        CRect focus = face;
        focus.DeflateRect(1, 1);
        dc->Draw3dRect(&focus, m_palette.barDone, m_palette.barDone);
    }
    CString caption;
    GetWindowText(caption);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(disabled ? m_palette.buttonTextDisabled : m_palette.buttonText);
    CFont* oldFont = dc->SelectObject(GetFont());
    dc->DrawText(caption, &face, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The device context belongs to the caller, so its font is put back.
    dc->SelectObject(oldFont);
}

} // namespace pxr9::updater
