/*
 * Paints the setting pages in theme colours that are fetched by slot at each call, so a repaint
 * follows a theme change. Headers and radio captions share one left-text helper and differ in font
 * kind and rectangle.
 */
#include "orders/TradeSettingPaint.h"

#include "foundation/ColorManager.h"
#include "platform/gui/DC.h"
#include "ui/PublicDraw.h"
#include "ui/RadioEx.h"
#include "ui/ThemeSlots.h"

namespace pxr9::orders {

namespace {

constexpr int kHeaderFontKind = 2;
constexpr int kChoiceFontKind = 0;

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

void DrawLeftText(CDC& dc, const CString& text, const CRect& rect, int fontKind)
{
    PublicTextItem item;
    item.text = text;
    item.rect = rect;
    item.alignment = 1;
    item.fontKind = fontKind;
    DrawPublicText(item, SettingText(), &dc);
}

} // namespace

COLORREF SettingBackground()
{
    return Slot(ui::theme::kDialogBackground);
}

COLORREF SettingText()
{
    return Slot(ui::theme::kDialogText);
}

void FillSettingPage(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, SettingBackground());
}

void DrawSettingHeader(CDC& dc, const CString& text, const CRect& label, int widen)
{
    // The label's rectangle only anchors the text: it grows by `widen` to the right and by 30
    // downwards.
    DrawLeftText(dc, text, CRect(label.left, label.top, label.right + widen, label.bottom + 30), kHeaderFontKind);
}

void DrawSettingChoice(CDC& dc, const CString& text, const CRect& radio, int width)
{
    DrawLeftText(dc, text, CRect(radio.right, radio.top, radio.right + width, radio.bottom), kChoiceFontKind);
}

void DrawSettingPageLine(CDC& dc, const CRect& client)
{
    CRect inner = client;
    // For a client area of 400 by 300 the line runs from x 12 to 388 at y 292.
    inner.DeflateRect(12, 8);
    DrawLine(&dc, Slot(ui::theme::kSeparator), inner.left, inner.bottom, inner.right, inner.bottom);
}

void StyleSettingRadio(CRadioEx& radio)
{
    // The radio keeps these colour values, so it must be styled again after a theme change.
    radio.m_crBk = SettingBackground();
    radio.m_crText = SettingText();
    radio.m_pMarkBitmap = nullptr; // the radio draws its ring in the text colour: readable in both themes
    // Before the window exists there is nothing to repaint, and the fields alone are set.
    if (radio.GetSafeHwnd() != nullptr)
        radio.Invalidate(FALSE);
}

} // namespace pxr9::orders
